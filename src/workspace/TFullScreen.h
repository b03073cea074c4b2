#pragma once

#include <QDialog>
#include <QImage>

class QKeyEvent;
class QScrollArea;

namespace workspace {

// Shows one picture at its natural size, centred (scrollable where it is larger than the screen),
// filling the screen. Paints only what is exposed, so a huge picture opens at once.
class TFullScreenImage : public QWidget {
    Q_OBJECT
public:
    explicit TFullScreenImage(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Where the picture sits in this control, in device pixels.
    QRect pictureRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The full-screen viewer: borderless, on top, maximised, made for one view. A click anywhere or a key
// that types a character closes it; arrows, function keys and modifiers do not.
class TFullScreen : public QDialog {
    Q_OBJECT
public:
    explicit TFullScreen(QWidget* owner = nullptr);

    void setPicture(const QImage& picture);

    QScrollArea* ScrollBox1;
    TFullScreenImage* Image1;

    void Image1Click() { accept(); }
    void FormKeyPress() { accept(); }
    // Whether the key types a character into a text field (what closes the view).
    static bool typesCharacter(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    bool pressed_ = false; // a click is a press and a release inside the viewer
};

} // namespace workspace
