#pragma once

// The dotted frame shown while a window or control is dragged. X11 without a compositor can neither draw
// over other programs' windows nor invert their pixels, so the frame is a window of its own: frameless,
// above everything, ignoring input and shaped to a one-pixel outline, filled with alternating black and
// white pixels so it shows on any background. As a child of a host widget it marks a place on that widget
// instead (for controls dragged inside their parent).

#include <QRect>
#include <QWidget>

class DragFrameOverlay : public QWidget {
    Q_OBJECT
public:
    // host == nullptr: a top-level frame placed in screen coordinates; otherwise a child of host placed in
    // host's coordinates.
    explicit DragFrameOverlay(QWidget* host = nullptr);

    // Shows the frame at `frame`, or moves it there.
    void showFrame(const QRect& frame);
    QRect frame() const { return geometry(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
};
