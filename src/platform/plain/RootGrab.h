#pragma once

#include "platform/plain/MonitorArea.h"

#include <functional>
#include <memory>

namespace platform {

// The X root window read by a process that grabs once and ends (the quick path of the `pixora`
// command): its own connection to $DISPLAY, no Qt. Pixels are handed out as rows of 32-bit
// B, G, R, X words, the layout the encoders read directly.
class RootGrab {
public:
    RootGrab();
    ~RootGrab();
    RootGrab(const RootGrab&) = delete;
    RootGrab& operator=(const RootGrab&) = delete;

    // Connects to $DISPLAY. False when no X server can be reached.
    bool connect();

    // True when the root's pixels already are B, G, R, X words in this machine's byte order (a
    // 24-bit colour screen); other layouts are left to the full program.
    bool rootIsRgb32() const;

    // The primary monitor's rectangle (RandR), the whole root when the server names no monitor.
    ScreenArea primaryMonitor() const;

    // Reads `area`, which must lie inside the root. Through shared memory the picture comes band by
    // band, and `arrived` is called (on this thread) as each band is in place, with rows [0, rows)
    // readable at `bits`, so encoding can start while the rest is still on its way; otherwise it is
    // called once. `bits` stays valid until the next grab or the end of the object. False when the
    // server refused (rows already reported stay valid, but the picture is incomplete).
    using Arrived = std::function<void(const unsigned char* bits, long bytesPerLine, int rows)>;
    bool grab(const ScreenArea& area, const Arrived& arrived);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace platform
