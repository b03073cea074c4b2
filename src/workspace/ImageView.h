#pragma once

#include "workspace/Picture.h"

#include <QMouseEvent>
#include <QWidget>

namespace workspace {

// The image control of a page: draws its picture stretched to its own size (which is how zoom
// works) and paints only the exposed region, so no scaled copy of the picture is ever made.
// The selection band is an overlay of this control: it is painted over the picture and never
// enters the picture's pixels.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);
    // Drawing on the picture in place (marks): change the pixels, then name the changed picture area so
    // only that part is repainted.
    QImage& editablePixels() { return picture_.editablePixels(); }
    void picturePixelsChanged(const QRect& pictureArea);
    // The control area that shows `pictureArea` at the current zoom.
    QRect controlRect(const QRect& pictureArea) const;

    // 1: closing the page asks whether to save it first; 0: it closes without a question.
    int AskToSave = 0;

    // The band: the inverted one-pixel outline through picture columns corner1.x and corner2.x and
    // picture rows corner1.y and corner2.y, placed where the stretched picture shows those pixels.
    void setBand(QPoint corner1, QPoint corner2);
    void clearBand();
    bool bandShown() const { return bandShown_; }
    // Normalised, with both corner pixels inside; meaningful while bandShown().
    QRect band() const { return band_; }

    // The size the picture is stretched over, in device pixels (the zoomed size); the control's own
    // logical size is the smallest that holds it.
    QSize shownSize() const;
    void setShownSize(QSize deviceSize);

    // The picture pixel under control position `pos` (logical) at the current zoom (unclipped).
    QPoint pictureCoordinates(QPointF pos) const;

    // Shown as tooltip, and its status part in the first status panel while the pointer rests here.
    void setHint(const QString& hint);
    QString hint() const { return hint_; }

signals:
    void doubleClicked();
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRegion bandRegion() const; // device pixels of the control, the four sides without overlap
    QRect bandOnControl() const;
    qreal ratio() const;
    void updateDevice(const QRegion& device);

    Picture picture_;
    QSize shownSize_; // invalid until set: then the control's own size counts
    QRect band_;
    bool bandShown_ = false;
    QString hint_;
};

} // namespace workspace
