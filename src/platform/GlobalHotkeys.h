#pragma once

#include <QList>
#include <QObject>

namespace platform {

// Keys taken from every program on the desktop while grabbed: a press reaches this program only,
// whichever window has the focus. Keys are taken without modifiers; the Caps Lock and Num Lock
// states do not matter. Grabbed keys are given back by release() and on destruction.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes `key` (Qt::Key_Escape, Qt::Key_F1 to Qt::Key_F35, Qt::Key_Print, Qt::Key_Pause,
    // Qt::Key_ScrollLock). False when it cannot be taken: another program holds it already, the
    // keyboard has no such key, or the platform has no global keys; nothing is then grabbed for it.
    virtual bool grab(Qt::Key key) = 0;

    // Gives back every grabbed key.
    virtual void release() = 0;

    virtual QList<Qt::Key> grabbedKeys() const = 0;

    // False where keys pressed in other programs never reach this one (an X11 program on a Wayland
    // desktop): waiting for a global key there would wait forever.
    virtual bool reachesOtherPrograms() const { return true; }

signals:
    // A grabbed key went down (held keys repeat no presses).
    void pressed(Qt::Key key);
};

} // namespace platform
