#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>
#include <ctime>

namespace platform {

// One picture of the whole desktop from the desktop portal's Screenshot interface (Wayland desktops,
// where no client may read the screen itself). The request is answered asynchronously; meanwhile a
// local event loop keeps the program's windows painting, and the desktop may show its own permission
// or selection dialog.
class PortalScreenshot {
public:
    enum class Status {
        Ok,         // `image` holds the picture
        Refused,    // the user (or the desktop's policy) said no
        Failed,     // the portal answered with an error, or its file could not be read
        Unavailable // no session bus, or no Screenshot interface on it
    };
    struct Result {
        Status status = Status::Unavailable;
        QImage image; // Format_RGB32 when Ok
    };

    // True when the session bus has a portal offering the Screenshot interface.
    static bool available();

    // Starts the portal service (if it is not running yet) without waiting for it, so the first
    // picture does not wait for its start.
    static void wakeUp();

    // Asks for a picture; `interactive` lets the desktop ask the user what to capture (a window, an
    // area). Waits at most `timeoutMs` (a permission dialog may need a human, so interactive callers
    // give generous time). Requests never overlap: some portals write every picture to one file.
    static Result take(bool interactive, int timeoutMs);

    // What the portal's Response (`code`, `results`) to a request made at `asked` gives: the picture of
    // the file its "uri" names, when that is a regular file of this user written since then (such a
    // file is removed afterwards when it lies in the temporary folder).
    static Result fromAnswer(uint code, const QVariantMap& results, time_t asked);
};

} // namespace platform
