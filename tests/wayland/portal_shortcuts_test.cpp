// Global keys through the GlobalShortcuts portal, against a peer on the desktop's session bus that
// speaks the portal's protocol (the test desktop's own portals do not offer the interface).
#include "platform/PortalGlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kPeerService = QStringLiteral("org.pixora.test.Shortcuts");

// Answers a portal request the way portals do: the method returns the request object, and the
// request object's Response signal follows.
QDBusObjectPath respond(QDBusConnection bus, const QDBusMessage& message, const QVariantMap& options,
                        uint code, const QVariantMap& results) {
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = platform::portal::kDesktopPath + QStringLiteral("/request/") + sender +
                         QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
    QTimer::singleShot(0, [bus, path, code, results]() mutable {
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << results;
        bus.send(response);
    });
    return QDBusObjectPath(path);
}

class SessionPeer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    int closed = 0;
public slots:
    void Close() { ++closed; }
};

class ShortcutsPeer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    explicit ShortcutsPeer(QDBusConnection bus)
        : bus_(bus) {}
    uint version() const { return 1; }

    QStringList bound;
    bool refuse = false;
    QString sessionPath;
    SessionPeer session;

    void press(const QString& id) {
        QDBusMessage activated = QDBusMessage::createSignal(
            platform::portal::kDesktopPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
            QStringLiteral("Activated"));
        activated << QVariant::fromValue(QDBusObjectPath(sessionPath)) << id << qulonglong(0)
                  << QVariantMap();
        bus_.send(activated);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message) {
        sessionPath = platform::portal::kDesktopPath + QStringLiteral("/session/") +
                      message.service().mid(1).replace('.', '_') + QLatin1Char('/') +
                      options.value(QStringLiteral("session_handle_token")).toString();
        bus_.registerObject(sessionPath, &session, QDBusConnection::ExportAllSlots);
        return respond(bus_, message, options, 0, {{QStringLiteral("session_handle"), sessionPath}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionHandle,
                                  const QList<platform::PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& message) {
        if (refuse || sessionHandle.path() != sessionPath) return respond(bus_, message, options, 1, {});
        for (const platform::PortalShortcut& s : shortcuts) {
            EXPECT_EQ(s.properties.value(QStringLiteral("preferred_trigger")).toString(), s.id);
            bound << s.id;
        }
        return respond(bus_, message, options, 0, {});
    }

private:
    QDBusConnection bus_;
};

void waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(PortalShortcuts, KeysAreBoundByTheDesktopAndTheirPressesArrive) {
    qDBusRegisterMetaType<platform::PortalShortcut>();
    qDBusRegisterMetaType<QList<platform::PortalShortcut>>();
    QDBusConnection peerBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("peer"));
    ShortcutsPeer peer(peerBus);
    ASSERT_TRUE(peerBus.registerService(kPeerService));
    ASSERT_TRUE(
        peerBus.registerObject(platform::portal::kDesktopPath, &peer,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    EXPECT_TRUE(platform::PortalGlobalHotkeys::available(kPeerService));
    EXPECT_FALSE(
        platform::PortalGlobalHotkeys::available()); // the test desktop's portal has no such interface

    {
        platform::PortalGlobalHotkeys keys(kPeerService);
        ASSERT_TRUE(keys.grab(Qt::Key_Escape));
        ASSERT_TRUE(keys.grab(Qt::Key_F11));
        EXPECT_EQ(peer.bound, QStringList({QStringLiteral("Escape"), QStringLiteral("F11")}));
        EXPECT_EQ(keys.grabbedKeys(), QList<Qt::Key>({Qt::Key_Escape, Qt::Key_F11}));

        QSignalSpy pressed(&keys, &platform::GlobalHotkeys::pressed);
        peer.press(QStringLiteral("F11"));
        ASSERT_TRUE(pressed.wait(5000));
        EXPECT_EQ(pressed.first().first().value<Qt::Key>(), Qt::Key_F11);

        keys.release();
        waitUntil([&] { return peer.session.closed == 1; });
        EXPECT_EQ(peer.session.closed, 1);
        EXPECT_TRUE(keys.grabbedKeys().isEmpty());
        // A press after the keys went back is not reported.
        peer.press(QStringLiteral("F11"));
        EXPECT_FALSE(pressed.wait(300));
    }

    // The user refused the binding in the desktop's dialog: no key, so nothing will wait for it.
    peer.refuse = true;
    platform::PortalGlobalHotkeys refused(kPeerService);
    EXPECT_FALSE(refused.grab(Qt::Key_F11));
    EXPECT_TRUE(refused.grabbedKeys().isEmpty());
    peerBus.unregisterService(kPeerService);
}

#include "portal_shortcuts_test.moc"
