#pragma once

#include "platform/ScreenGrabber.h"

#include <memory>
#include <optional>

namespace platform {

class ShmSegmentPool;

// Reads the root window of Qt's X connection: MIT-SHM into shared segments kept between grabs,
// plain GetImage when the server offers no shared memory (a remote display, for example).
//
// A full grab is handed out without a copy: the returned image lives in a shared segment that goes
// back to the pool when the last copy of the image is gone. Small grabs and grabs that need
// composing or converting are copied out, so a tiny image never pins a screen-sized segment.
class X11ScreenGrabber final : public ScreenGrabber {
public:
    X11ScreenGrabber();
    ~X11ScreenGrabber() override;

    QSize screenSize() override;
    QRect screenRect() override;
    QImage grab(const QRect& rect) override;
    // The primary monitor seen at the last whole-screen grab is read again while the monitors are
    // asked for, in the same round trip; only when they changed meanwhile is the grab repeated.
    QImage grabScreen() override;
    // Shared segments kept between grabs, where the server offers them.
    void prepareForRepeatedGrabs() override { setUseSharedMemory(true); }

    // False once the server refused shared memory; grabs then go through plain GetImage.
    bool usesSharedMemory() const { return useShm_; }
    // Forces plain GetImage (for comparing both paths).
    void setUseSharedMemory(bool on);

private:
    QImage grabInside(const QRect& area);
    QImage grabShared(const QRect& area);
    QImage grabPlain(const QRect& area);

    std::shared_ptr<ShmSegmentPool> pool_;
    std::optional<QRect> lastScreen_;
    bool useShm_ = false;
};

} // namespace platform
