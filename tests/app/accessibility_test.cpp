// The main tab control as an assistive tool sees it on the accessibility bus (AT-SPI): the program is
// started as users start it, on a private session bus with accessibility switched on the way a screen
// reader does it; each tab's reported rectangle is where the tab is painted, so a click at its centre
// selects that tab.
#include "../capture/OverlayTestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An AT-SPI object is addressed by the bus name of its application and its object path.
struct Node {
    QString service;
    QDBusObjectPath path;
};

constexpr uint kRolePageTab = 37;   // ATSPI_ROLE_PAGE_TAB
constexpr uint kStateSelected = 23; // ATSPI_STATE_SELECTED

// Returns the children as (service, path) pairs. A failed call, or one that times out after 5
// seconds, yields an empty list, so a branch that is not ready yet is simply not explored on this
// pass.
QList<Node> childrenOf(QDBusConnection& bus, const Node& node) {
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(),
                                                       QStringLiteral("org.a11y.atspi.Accessible"),
                                                       QStringLiteral("GetChildren"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    QList<Node> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return out;
    const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        Node n;
        arg.beginStructure();
        arg >> n.service >> n.path;
        arg.endStructure();
        out << n;
    }
    arg.endArray();
    return out;
}

// Returns the reply's first argument, or an invalid QVariant on an error or an empty reply. With
// that, GetRole reads as 0 and nameOf returns an empty string.
QVariant call(QDBusConnection& bus, const Node& node, const QString& interface, const QString& method,
              const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path.path(), interface, method);
    message.setArguments(args);
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first();
}

// Name is read as a property, and the reply wraps it in a D-Bus variant that has to be unwrapped.
QString nameOf(QDBusConnection& bus, const Node& node) {
    const QVariant v =
        call(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
    return v.value<QDBusVariant>().variant().toString();
}

// Coordinate type 0 asks AT-SPI for screen coordinates, the ones the pointer is moved to below.
QRect extentsOf(QDBusConnection& bus, const Node& node) {
    const QVariant v =
        call(bus, node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {uint(0)});
    const QDBusArgument arg = v.value<QDBusArgument>();
    int x = 0, y = 0, w = 0, h = 0;
    arg.beginStructure();
    arg >> x >> y >> w >> h;
    arg.endStructure();
    return QRect(x, y, w, h);
}

bool isSelected(QDBusConnection& bus, const Node& node) {
    const QVariant v =
        call(bus, node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
    QList<uint> words;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg >> words;
    // The state set is an array of 32-bit words. State 23 is bit 23 of word 0, since 23 / 32 = 0
    // and 23 % 32 = 23.
    return words.size() > 0 && (words[kStateSelected / 32] >> (kStateSelected % 32) & 1u);
}

} // namespace

TEST(Accessibility, MainTabsReportThePaintedRectanglesSoAClickThereSelectsThem) {
    // The clicks are sent with xdotool, which needs the X11 display.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    QProcess sessionBus;
    // Starts a private session bus. --print-address=1 writes its address to standard output, where
    // it is read as the first line.
    sessionBus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
    ASSERT_TRUE(sessionBus.waitForReadyRead(10000));
    const QString sessionAddress = QString::fromUtf8(sessionBus.readLine()).trimmed();
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, QStringLiteral("test-session"));
    ASSERT_TRUE(session.isConnected());
    QDBusInterface a11yBus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                           QStringLiteral("org.a11y.Bus"), session);
    // The accessibility bus is a separate bus whose address the org.a11y.Bus service on the
    // session bus hands out.
    const QDBusReply<QString> a11yAddress = a11yBus.call(QStringLiteral("GetAddress"));
    ASSERT_TRUE(a11yAddress.isValid()) << a11yAddress.error().message().toStdString();
    // What a screen reader does: switch accessibility on for the desktop.
    QDBusMessage enable = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                         QVariant::fromValue(QDBusVariant(true))});
    // Switched on before the program starts, so the program finds accessibility on when it starts.
    ASSERT_EQ(session.call(enable).type(), QDBusMessage::ReplyMessage);

    QTemporaryDir appDir;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program joins the private session bus and so finds the same accessibility bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(PIXORA_COMMAND), {QStringLiteral("--app-dir"), appDir.path()});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress.value(), QStringLiteral("test-a11y"));
    ASSERT_TRUE(a11y.isConnected());
    const QStringList captions = {QStringLiteral("설명서와 안내"), QStringLiteral("캡쳐된 이미지"),
                                  QStringLiteral("MMS 의 발송")};
    QHash<QString, Node> tabs;
    const Node root{QStringLiteral("org.a11y.atspi.Registry"),
                    QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 60 seconds and walks the tree afresh on each pass, since the program's
    // objects appear some time after it starts. The passes are 500 ms apart.
    while (tabs.size() < captions.size() && clock.elapsed() < 60000) {
        // Breadth first through every application on the bus, a bounded number of nodes.
        QList<Node> queue = childrenOf(a11y, root);
        // queue grows while it is read, which makes this a breadth-first walk. It stops after 3000
        // nodes or once all three tabs are found, and page tabs are not descended into.
        for (int i = 0; i < queue.size() && i < 3000 && tabs.size() < captions.size(); ++i) {
            const Node& n = queue[i];
            const uint role =
                call(a11y, n, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"))
                    .toUInt();
            if (role == kRolePageTab) {
                const QString name = nameOf(a11y, n);
                if (captions.contains(name)) tabs.insert(name, n);
                continue;
            }
            queue << childrenOf(a11y, n);
        }
        if (tabs.size() < captions.size()) QTest::qWait(500);
    }
    ASSERT_EQ(tabs.size(), captions.size()) << "the main tabs never appeared on the accessibility bus";

    QList<QRect> rects;
    for (const QString& caption : captions)
        rects << extentsOf(a11y, tabs.value(caption));
    // Guards against every tab reporting the same width; the first and third captions differ in
    // length.
    EXPECT_NE(rects[0].width(), rects[2].width()) << "tabs of different captions are of different widths";
    // Clicks the second, then the third, then the first tab, so each click has to move the
    // selection away from the tab clicked before it.
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(captions[i].toStdString());
        const QPoint centre = rects[i].center();
        xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return isSelected(a11y, tabs.value(captions[i])); }, 5000))
            << "a click at the centre of the reported rectangle " << rects[i].x() << "," << rects[i].y()
            << " " << rects[i].width() << "x" << rects[i].height() << " did not select the tab";
    }
    // Ends both processes so that neither outlives the test.
    program.kill();
    program.waitForFinished(5000);
    sessionBus.kill();
    sessionBus.waitForFinished(5000);
}
