#include "platform/SecretStore.h"

#include "platform/LibsecretStore.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace platform {

bool NullSecretStore::store(const SecretKey&, const QString&, const QByteArray&, QString* why) {
    if (why) *why = QStringLiteral("no secret service");
    return false;
}

SecretLookup NullSecretStore::lookup(const SecretKey&) {
    return {SecretLookup::Failed, {}, QStringLiteral("no secret service")};
}

bool NullSecretStore::remove(const SecretKey&, QString* why) {
    if (why) *why = QStringLiteral("no secret service");
    return false;
}

namespace {

// A session bus this process can reach without starting one: libdbus and GLib would otherwise
// launch a bus of their own for every process that asks.
bool sessionBusKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

} // namespace

SecretStore& secretStore() {
    static const std::unique_ptr<SecretStore> store = []() -> std::unique_ptr<SecretStore> {
        if (sessionBusKnown()) return createLibsecretStore();
        return std::make_unique<NullSecretStore>();
    }();
    return *store;
}

} // namespace platform
