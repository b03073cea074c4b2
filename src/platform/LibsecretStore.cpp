// GLib's headers come before any Qt header: Qt's `signals` keyword would break them.
#include <libsecret/secret.h>

#include "platform/LibsecretStore.h"

#include <QCoreApplication>

namespace platform {

namespace {

// Every secret of the program carries these three attributes.
const SecretSchema* schema() {
    // The schema name, three string attributes, a terminating entry with a null name, then the
    // flags and the reserved fields, all zero or null.
    static const SecretSchema s = {"org.pixora.Secret",
                                   SECRET_SCHEMA_NONE,
                                   {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"item", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// Builds the attribute table for one key. The table holds pointers without copying them and has no
// destroy functions, so item and scope keep the UTF-8 bytes alive for exactly as long as the
// table. Declaring them before table means they exist when the constructor inserts their data.
// Copying is deleted so no second object can share or outlive those pointers.
struct Attributes {
    explicit Attributes(const SecretKey& key)
        : item(key.item.toUtf8())
        , scope(key.scope.toUtf8())
        , table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table, const_cast<char*>("application"), const_cast<char*>("pixora"));
        g_hash_table_insert(table, const_cast<char*>("item"), item.data());
        g_hash_table_insert(table, const_cast<char*>("scope"), scope.data());
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    QByteArray item, scope;
    GHashTable* table;
};

// Takes ownership of `error`, returns its message and frees it; a failure that came with no error
// object gets a generic text instead.
QString takeError(GError* error) {
    if (!error) return QStringLiteral("secret service failed");
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

class LibsecretStore : public SecretStore {
public:
    // Asks the session bus whether any process owns the secret service's name, waiting at most
    // 2000 ms. No bus, a failed call and an unowned name all give false.
    bool available() override {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus) {
            g_clear_error(&error);
            return false;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
            2000, nullptr, &error);
        // g_bus_get_sync handed over a reference, which is released here once the call has
        // returned.
        g_object_unref(bus);
        if (!reply) {
            g_clear_error(&error);
            return false;
        }
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }

    // Saves into the default collection under `label`; on failure the error text goes to `why`
    // when a pointer is given.
    bool store(const SecretKey& key, const QString& label, const QByteArray& secret, QString* why) override {
        Attributes attributes(key);
        GError* error = nullptr;
        const QByteArray labelText = label.toUtf8();
        const QByteArray value = secret; // zero-terminated copy
        const gboolean ok =
            secret_password_storev_sync(schema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                        labelText.constData(), value.constData(), nullptr, &error);
        if (ok) return true;
        const QString text = takeError(error);
        if (why) *why = text;
        return false;
    }

    // The error is checked before the null result because a failed call also returns no password.
    // No error and no password means Missing. The found string is copied into a QByteArray before
    // libsecret frees it.
    SecretLookup lookup(const SecretKey& key) override {
        Attributes attributes(key);
        GError* error = nullptr;
        gchar* found = secret_password_lookupv_sync(schema(), attributes.table, nullptr, &error);
        if (error) return {SecretLookup::Failed, {}, takeError(error)};
        if (!found) return {SecretLookup::Missing, {}, {}};
        SecretLookup result{SecretLookup::Found, QByteArray(found), {}};
        secret_password_free(found);
        return result;
    }

    bool remove(const SecretKey& key, QString* why) override {
        Attributes attributes(key);
        GError* error = nullptr;
        // Only `error` is looked at, not the return value, so a key that matched no stored item
        // still counts as removed.
        secret_password_clearv_sync(schema(), attributes.table, nullptr, &error);
        if (!error) return true;
        const QString text = takeError(error);
        if (why) *why = text;
        return false;
    }
};

} // namespace

// Each call gives a new store; the class keeps no state between calls.
std::unique_ptr<SecretStore> createLibsecretStore() {
    return std::make_unique<LibsecretStore>();
}

} // namespace platform
