#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

class QTimer;

namespace platform {
class ScreenGrabber;
}

namespace capture {

// The full-screen window on which the user drags the rectangle of an area capture. It shows a still
// copy of the screen taken when it was made, and the dragged rectangle as a marching red and white
// frame. Releasing the left button ends it (accepted); Esc or Alt+F4 leave it without confirming.
class TCaptureRectForm : public QDialog {
    Q_OBJECT
public:
    explicit TCaptureRectForm(platform::ScreenGrabber& grabber, QWidget* parent = nullptr);

    // Shows the overlay modally: the selected picture when the user confirmed (an empty image when the
    // drag did not go right and down), nothing when the overlay was left.
    static std::optional<QImage> selectArea(platform::ScreenGrabber& grabber);
    // The same overlay for a rectangle rather than its pixels (a recording): screen coordinates in
    // device pixels; nothing when the overlay was left or the drag did not go right and down.
    static std::optional<QRect> selectRect(platform::ScreenGrabber& grabber);

    QTimer* Timer1;
    // Pixels of ScreenCopy (device pixels, from the primary screen's top left corner).
    int StartX = 0;
    int StartY = 0;
    int EndX = 0;
    int EndY = 0;
    const QImage& ScreenCopy() const { return screenCopy_; }
    const QImage& AreaBitmap() const { return areaBitmap_; }
    quint8 AntPhase() const { return antPhase_; }

    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y);
    void FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void Timer1Timer();
    void EraseFrame();
    void DrawFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Positions and regions are kept in device pixels of the screen copy; Qt speaks logical ones.
    QPoint devicePoint(QPointF logical) const;
    void repaintDevice(const QRegion& device);
    QPoint start() const { return {StartX, StartY}; }
    QPoint end() const { return {EndX, EndY}; }

    QImage screenCopy_;
    QImage areaBitmap_;
    // What the window shows: the screen copy with the frame's pixels set into it. Painting copies
    // from here, so a repaint of any part shows exactly the pixels last set there.
    QImage canvas_;
    quint8 antPhase_;
};

} // namespace capture
