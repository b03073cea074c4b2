#pragma once

#include "platform/PointerPicker.h"

#include <QAbstractNativeEventFilter>
#include <vector>

class QEventLoop;

namespace platform {

// An active pointer and keyboard grab on the root window (owner events off), so the click goes to
// no window; the events arrive through Qt's native event filter.
class X11PointerPicker final : public PointerPicker, private QAbstractNativeEventFilter {
public:
    PickResult pick(const MonoCursor& cursor) override;
    void cancel() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void finish(const PickResult& result);

    QEventLoop* loop_ = nullptr;
    bool running_ = false; // a pick is under way (also while waiting for the grab)
    bool done_ = false;
    PickResult result_;
    std::vector<quint8> escapeKeys_;
};

} // namespace platform
