#pragma once

#include "workspace/Picture.h"

#include <QMouseEvent>
#include <QWidget>

namespace workspace {

// The image control of a page: draws its picture stretched to its own size (which is how zoom
// works) and paints only the exposed region, so no scaled copy of the picture is ever made.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);

    // 1: closing the page asks whether to save it first; 0: it closes without a question.
    int AskToSave = 0;

    // Overlay drawn over the picture (the selection band); empty for none. In picture pixels.
    void setBand(const QRect& band);
    QRect band() const { return band_; }

signals:
    void doubleClicked();
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Picture picture_;
    QRect band_;
};

} // namespace workspace
