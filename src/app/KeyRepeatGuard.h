#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace app {

// Lets a held command key act once per press. An X server repeats a held key as release and press
// pairs sharing one time stamp; Qt marks most of them as repeats but misses a pair whose press had
// not arrived when the release was handled, so a press stamped like the key's last release is a repeat
// too. Repeats of the window's command keys are swallowed before its shortcuts and key handler see
// them; other keys (typing in a field) repeat as usual.
class KeyRepeatGuard : public QObject {
public:
    KeyRepeatGuard(QWidget* window, std::function<bool(const QKeyEvent&)> isCommandKey);
    ~KeyRepeatGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;
    bool isRepeat(const QKeyEvent& key);

    struct KeyState {
        quint64 press = 0;
        quint64 release = 0;
        bool pressed = false;
        bool released = false;
        bool pressWasRepeat = false;
    };
    QWidget* window_;
    std::function<bool(const QKeyEvent&)> isCommandKey_;
    QHash<quint32, KeyState> keys_; // by the key's scan code
};

} // namespace app
