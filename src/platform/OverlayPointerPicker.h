#pragma once

#include "platform/PointerPicker.h"

#include <QPointer>

class QEventLoop;
class QWidget;

namespace platform {

// Picking on a Wayland desktop: no client can take the pointer from the desktop's own windows there,
// so a window of our own covers the screen and shows a still picture of it, taken just before, and the
// click lands on that window.
class OverlayPointerPicker final : public PointerPicker {
public:
    ~OverlayPointerPicker() override;

    PickResult pick(const MonoCursor& cursor) override;
    void cancel() override;

private:
    friend class PickOverlay;
    void finish(const PickResult& result);

    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> overlay_;
    bool done_ = false;
    PickResult result_;
};

} // namespace platform
