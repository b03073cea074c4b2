#include "app/KeyRepeatGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace app {

KeyRepeatGuard::KeyRepeatGuard(QWidget* window, std::function<bool(const QKeyEvent&)> isCommandKey)
    : QObject(window)
    , window_(window)
    , isCommandKey_(std::move(isCommandKey)) {
    // Shortcuts are matched before the window sees the press, through an override event sent to the
    // focused widget: only an application filter comes earlier.
    qApp->installEventFilter(this);
}

KeyRepeatGuard::~KeyRepeatGuard() {
    qApp->removeEventFilter(this);
}

bool KeyRepeatGuard::belongsToWindow(QObject* object) const {
    if (object == window_->windowHandle()) return true;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == window_;
}

bool KeyRepeatGuard::isRepeat(const QKeyEvent& key) {
    const quint32 code = key.nativeScanCode() ? key.nativeScanCode() : quint32(key.key());
    KeyState& state = keys_[code];
    // One press reaches the filter several times (override, window, focused widget): judge it once.
    if (state.pressed && state.press == key.timestamp()) return state.pressWasRepeat;
    // The time stamp rule holds for keys from the window system (they carry a scan code); keys made
    // inside the program carry their own repeat mark.
    const bool repeat =
        key.isAutoRepeat() || (key.nativeScanCode() && state.released && state.release == key.timestamp());
    state.press = key.timestamp();
    state.pressed = true;
    state.pressWasRepeat = repeat;
    return repeat;
}

bool KeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const quint32 code = key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key());
        KeyState& state = keys_[code];
        state.release = key->timestamp();
        state.released = true;
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!belongsToWindow(watched)) break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isRepeat(*key) || !isCommandKey_(*key)) break;
        // An accepted override keeps the shortcut from firing; the press that follows is dropped here.
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
