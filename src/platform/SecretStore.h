#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Which secret: the program's name goes with it, so `item` and `scope` only tell the program's own
// secrets apart (for example the messaging password of one database file).
struct SecretKey {
    QString item;
    QString scope;
};

struct SecretLookup {
    enum Status { Found, Missing, Failed };
    Status status = Failed;
    QByteArray secret;
    QString why; // when Failed
};

// The desktop's secret service (the keyring of the desktop session). Calls block until the service
// answers; a locked keyring may show the desktop's own unlock prompt.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Whether a secret service is running on the session bus now. Never starts one.
    virtual bool available() = 0;
    // Stores or replaces the secret; false with a reason.
    virtual bool store(const SecretKey& key, const QString& label, const QByteArray& secret,
                       QString* why) = 0;
    virtual SecretLookup lookup(const SecretKey& key) = 0;
    // Removes the secret; a missing one counts as removed.
    virtual bool remove(const SecretKey& key, QString* why) = 0;
};

// Stands in where no secret service can be reached: nothing is available, nothing is kept.
class NullSecretStore : public SecretStore {
public:
    bool available() override { return false; }
    bool store(const SecretKey&, const QString&, const QByteArray&, QString* why) override;
    SecretLookup lookup(const SecretKey&) override;
    bool remove(const SecretKey&, QString* why) override;
};

// The store of this session, chosen once: the secret service through libsecret when the session has
// a message bus, otherwise the null store.
SecretStore& secretStore();

} // namespace platform
