#pragma once

#include "platform/GlobalHotkeys.h"

namespace platform {

// A Wayland desktop gives no program keys pressed in other programs' windows (an X11 key grab there
// only sees keys meant for X11 windows), so nothing can be grabbed.
class WaylandGlobalHotkeys final : public GlobalHotkeys {
public:
    using GlobalHotkeys::GlobalHotkeys;
    bool grab(Qt::Key) override { return false; }
    void release() override {}
    QList<Qt::Key> grabbedKeys() const override { return {}; }
    bool reachesOtherPrograms() const override { return false; }
};

} // namespace platform
