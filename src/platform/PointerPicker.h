#pragma once

#include <QImage>
#include <QPoint>

namespace platform {

// A two-colour pointer shape, read like the bitmaps of QCursor(QBitmap, QBitmap, ...): where `mask`
// is dark the pointer is drawn, black where `shape` is dark and white where it is light; elsewhere
// it is transparent. `shape` and `mask` have the same size (32 x 32 is what every display shows
// unscaled); a null shape keeps the desktop's own pointer. `hotspot` is the pixel that points.
struct MonoCursor {
    QImage shape;
    QImage mask;
    QPoint hotspot;
};

struct PickResult {
    enum class Outcome {
        Picked,     // a mouse button was released
        Cancelled,  // Esc, or cancel()
        Unavailable // the pointer could not be taken (another program holds it, or no X11)
    };
    Outcome outcome = Outcome::Unavailable;
    Qt::MouseButton button = Qt::NoButton; // the released button
    QPoint pos;                            // where it was released, in screen coordinates
};

// Lets the user point at anything on the screen: takes the pointer and the keyboard from the whole
// desktop, shows the given pointer shape, and waits until the first release of a mouse button
// (wheel steps do not count) or Esc. Nothing on the screen changes meanwhile and nothing under the
// pointer sees the click.
class PointerPicker {
public:
    virtual ~PointerPicker() = default;

    // Runs a local event loop (the program keeps painting and its timers keep running) until the
    // user has picked or cancelled. The desktop's pointer is back when this returns.
    virtual PickResult pick(const MonoCursor& cursor) = 0;

    // Ends a running pick as cancelled (from a timer, for example).
    virtual void cancel() = 0;
};

} // namespace platform
