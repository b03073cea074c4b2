#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace workspace {

class ImageWorkspace;

// A picture pinned to the screen: a frameless window above every other window, showing the picture
// alone. Drag it anywhere, turn the wheel to zoom (10 % to 800 %), Esc or a double-click closes it.
class PinWindow : public QWidget {
    Q_OBJECT
public:
    // `picture` is in device pixels, as captures are.
    explicit PinWindow(const QImage& picture, QWidget* parent = nullptr);

    double scale() const { return scale_; }
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage picture_;
    double scale_ = 1.0;
    QPoint grab_; // pointer offset from the window's corner while dragging
};

// Pins the selected part of the active page's picture (the whole picture without a band). Returns the
// window, or null when there is no picture.
PinWindow* pinActivePicture(ImageWorkspace& pages);

} // namespace workspace
