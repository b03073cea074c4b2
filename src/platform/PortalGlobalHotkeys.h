#pragma once

#include "platform/GlobalHotkeys.h"
#include "platform/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaType>

namespace platform {

// One shortcut as the GlobalShortcuts portal takes and reports it: an id and its properties
// (`description`, `preferred_trigger`, ...).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Global keys on a Wayland desktop that offers the GlobalShortcuts portal: the desktop binds the
// keys for this program (it may first ask the user) and reports their presses, whichever program
// has the focus.
class PortalGlobalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    explicit PortalGlobalHotkeys(const QString& service = portal::kDesktopService, QObject* parent = nullptr);
    ~PortalGlobalHotkeys() override;

    // True when `service` offers the GlobalShortcuts interface.
    static bool available(const QString& service = portal::kDesktopService);

    bool grab(Qt::Key key) override;
    void release() override;
    QList<Qt::Key> grabbedKeys() const override { return keys_; }

    // The id and preferred trigger a key is bound under ("F11", "Escape"); empty for keys not offered.
    static QString shortcutId(Qt::Key key);

private slots:
    void onActivated(const QDBusMessage& message);

private:
    bool openSession();

    QString service_;
    QString session_;
    QList<Qt::Key> keys_;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::PortalShortcut)
