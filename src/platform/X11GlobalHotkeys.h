#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QSet>
#include <QVector>

namespace platform {

// Passive key grabs on the root window, one per keycode and lock-modifier combination; presses
// arrive through Qt's native event filter.
class X11GlobalHotkeys final : public GlobalHotkeys, private QAbstractNativeEventFilter {
public:
    explicit X11GlobalHotkeys(QObject* parent = nullptr);
    ~X11GlobalHotkeys() override;

    bool grab(Qt::Key key) override;
    void release() override;
    QList<Qt::Key> grabbedKeys() const override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    static void ungrab(quint8 keycode, const QVector<quint16>& modifiers);

    struct Grabbed {
        Qt::Key key;
        QVector<quint16> modifiers; // the lock-modifier combinations grabbed
    };
    QHash<quint8, Grabbed> keys_; // by keycode
    QSet<quint8> down_;           // grabbed keys held down now
    bool filtering_ = false;
};

} // namespace platform
