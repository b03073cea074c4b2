/*
 * Binds single keys as global shortcuts through the desktop's GlobalShortcuts portal on the
 * session bus and turns the portal's Activated signals into pressed(key). grab() opens one portal
 * session lazily through openSession() and then binds the key under its shortcutId(); both steps
 * wait synchronously through portal::request. The session handle and the list of bound keys are
 * the shared state. release() closes the session and clears both, and onActivated() maps a signal
 * back to a bound key by session and id. The constructor registers the custom D-Bus types so a
 * PortalShortcut list can be marshalled.
 */
#include "platform/PortalGlobalHotkeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QKeySequence>

namespace platform {

namespace {

const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// Binding may show the desktop's own dialog, which waits for the user.
constexpr int kBindTimeoutMs = 120000;

// The function-local static runs the registration once per process, however many objects are
// constructed.
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

// Marshals a shortcut as a D-Bus structure of a string and a variant dictionary, the element type
// of the list that BindShortcuts takes.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads the fields in the same order operator<< writes them; the two must stay in step.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalGlobalHotkeys::PortalGlobalHotkeys(const QString& service, QObject* parent)
    : GlobalHotkeys(parent)
    , service_(service) {
    registerTypes();
    // The whole message: its arguments are read here, whatever types the portal sends the timestamp
    // and options in.
    QDBusConnection::sessionBus().connect(service_, portal::kDesktopPath, kShortcuts,
                                          QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
}

// Closing the session before dropping the signal subscription hands every bound key back to the
// desktop, even when the object dies without an explicit release().
PortalGlobalHotkeys::~PortalGlobalHotkeys() {
    release();
    QDBusConnection::sessionBus().disconnect(service_, portal::kDesktopPath, kShortcuts,
                                             QStringLiteral("Activated"), this,
                                             SLOT(onActivated(QDBusMessage)));
}

// Waits at most 5 seconds for the portal to report the interface's version property.
bool PortalGlobalHotkeys::available(const QString& service) {
    return portal::offers(QDBusConnection::sessionBus(), service, kShortcuts, 5000);
}

// Only Escape, F1 to F35, Print, Pause and Scroll Lock get an id. For example, Qt::Key_F11 turns
// into "F11" through portable text, and that one string serves as both id and preferred trigger.
// Any other key gives an empty id, which grab() refuses.
QString PortalGlobalHotkeys::shortcutId(Qt::Key key) {
    if (key == Qt::Key_Escape) return QStringLiteral("Escape");
    if ((key >= Qt::Key_F1 && key <= Qt::Key_F35) || key == Qt::Key_Print || key == Qt::Key_Pause ||
        key == Qt::Key_ScrollLock)
        return QKeySequence(key).toString(QKeySequence::PortableText);
    return {};
}

bool PortalGlobalHotkeys::openSession() {
    // An open session is reused, so every grab() binds into the same session.
    if (!session_.isEmpty()) return true;
    const QString token = portal::newToken();
    QDBusMessage call = QDBusMessage::createMethodCall(service_, portal::kDesktopPath, kShortcuts,
                                                       QStringLiteral("CreateSession"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("session_handle_token"), portal::newToken());
    call << options;
    const portal::Answer answer =
        portal::request(QDBusConnection::sessionBus(), service_, call, token, 30000);
    // On failure session_ stays empty, so the next grab() tries to open a session again.
    if (answer.outcome != portal::Answer::Outcome::Answered || answer.code != 0) return false;
    // Portals have answered with the handle as a string or as an object path.
    const QVariant handle = answer.results.value(QStringLiteral("session_handle"));
    session_ =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    return !session_.isEmpty();
}

bool PortalGlobalHotkeys::grab(Qt::Key key) {
    const QString id = shortcutId(key);
    // Unsupported keys fail before any bus traffic, and a key already bound succeeds without a
    // second bind.
    if (id.isEmpty()) return false;
    if (keys_.contains(key)) return true;
    if (!openSession()) return false;
    const QString token = portal::newToken();
    QDBusMessage call = QDBusMessage::createMethodCall(service_, portal::kDesktopPath, kShortcuts,
                                                       QStringLiteral("BindShortcuts"));
    PortalShortcut shortcut{id,
                            {{QStringLiteral("description"), QStringLiteral("Pixora %1").arg(id)},
                             {QStringLiteral("preferred_trigger"), id}}};
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    // Arguments in the order the portal expects them: the session as an object path, a list
    // holding the one shortcut, an empty parent-window string, then the options.
    call << QVariant::fromValue(QDBusObjectPath(session_))
         << QVariant::fromValue(QList<PortalShortcut>{shortcut}) << QString() << options;
    const portal::Answer answer =
        portal::request(QDBusConnection::sessionBus(), service_, call, token, kBindTimeoutMs);
    // A cancelled or refused bind leaves keys_ unchanged and the session open for later keys.
    if (answer.outcome != portal::Answer::Outcome::Answered || answer.code != 0) return false;
    keys_.append(key);
    return true;
}

void PortalGlobalHotkeys::release() {
    // keys_ is cleared even when no session was ever opened. The Close call is sent without
    // waiting for a reply.
    keys_.clear();
    if (session_.isEmpty()) return;
    // Closing the session gives every key bound in it back to the desktop.
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        service_, session_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
    session_.clear();
}

void PortalGlobalHotkeys::onActivated(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The first two arguments are the session handle and the shortcut id; shorter signals are
    // ignored.
    if (arguments.size() < 2) return;
    const QVariant handle = arguments.at(0);
    const QString session =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    const QString id = arguments.at(1).toString();
    // Signals that belong to another session are dropped.
    if (session != session_) return;
    // The first bound key whose id matches emits pressed().
    for (Qt::Key key : keys_) {
        if (shortcutId(key) == id) {
            emit pressed(key);
            return;
        }
    }
}

} // namespace platform
