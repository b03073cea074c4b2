// The messaging password in the desktop's secret service: a private session bus with a real
// gnome-keyring-daemon, unlocked with a known password, started and ended by this test (by their
// process ids). The test process joins that bus before anything in it looks for one.
#include "messaging/GatewaySettings.h"
#include "messaging/PasswordStore.h"
#include "messaging/Scrambler.h"
#include "messaging/TQuillsendPassForm.h"

#include "core/AppPaths.h"
#include "data/Database.h"
#include "data/MessagingTables.h"
#include "platform/SecretStore.h"

#include "ScriptedPorts.h"
#include "TempAppDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace messaging;

namespace {

// Ends a child process. It sends a terminate first and allows five seconds to exit, then kills it
// and allows two more seconds. A process that never started or has already ended is left alone.
void stopProcess(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

// Owns the private session bus and the keyring daemon serving on it, both children of this test
// process. start must succeed before the secret store is used. stop ends the keyring before the
// bus it is registered on.
class SecretServiceSession {
public:
    ~SecretServiceSession() { stop(); }

    // Returns false, with the reason in why, when either daemon fails to come up. The order
    // matters: the bus address must be known before the keyring starts. This process switches to
    // the private bus only after launching the keyring, so secretStore().available() then polls
    // that bus.
    bool start(QString* why) {
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
        // One ten-second deadline covers both the wait for the bus address and the later wait for
        // the keyring to register, so a slow first step shortens the second.
        QDeadlineTimer deadline(10000);
        // With --print-address=1, dbus-daemon writes its address and a newline to standard output.
        // The loop gathers output until that newline arrives, the deadline passes or the daemon
        // exits.
        while (!address_.contains('\n') && !deadline.hasExpired() && bus_.state() != QProcess::NotRunning) {
            bus_.waitForReadyRead(100);
            address_ += bus_.readAllStandardOutput();
        }
        address_ = address_.trimmed();
        if (address_.isEmpty()) {
            *why = QStringLiteral("dbus-daemon did not start");
            return false;
        }
        // The runtime directory is made owner-only (read, write, execute for the owner), the
        // access XDG_RUNTIME_DIR is expected to have.
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The keyring gets the private bus plus a home, data and runtime directory inside the
        // temporary directory. It therefore keeps its keyring files there, away from the user's
        // own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address_));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), dir_.path());
        keyring_.setProcessEnvironment(env);
        keyring_.setProcessChannelMode(QProcess::MergedChannels);
        keyring_.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!keyring_.waitForStarted(5000)) {
            *why = QStringLiteral("gnome-keyring-daemon did not start");
            return false;
        }
        // With --unlock the daemon reads the unlock password from its standard input, and closing
        // the write channel marks where the password ends.
        keyring_.write("known-unlock-pw");
        keyring_.waitForBytesWritten(5000);
        keyring_.closeWriteChannel(); // the end of the password
        // This process uses the private bus from now on.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
        // Polls until the secret store sees a service on the private bus. waitForFinished(50) acts
        // as a 50 ms sleep that returns early if the keyring exits. The next check then reports
        // that exit together with the daemon's merged output.
        while (!platform::secretStore().available()) {
            if (deadline.hasExpired() || keyring_.state() == QProcess::NotRunning) {
                *why = QStringLiteral("the keyring did not appear on the bus: ") +
                       QString::fromUtf8(keyring_.readAll());
                return false;
            }
            keyring_.waitForFinished(50);
        }
        return true;
    }

    // Stops only the keyring and leaves the bus running, so the service disappears while a session
    // bus is still reachable.
    void stopKeyring() { stopProcess(keyring_); }
    void stop() {
        stopProcess(keyring_);
        stopProcess(bus_);
    }

    // What an independent client of the service (secret-tool) finds for the program's password.
    QString lookupWithTool(const QString& databasePath) {
        // The lookup uses the application, item and scope attributes, with the database's
        // canonical path as scope. The test relies on these matching what the program stores, and
        // empty output means no matching secret.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address_));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("lookup"), QStringLiteral("application"), QStringLiteral("pixora"),
                    QStringLiteral("item"), QStringLiteral("mms-password"), QStringLiteral("scope"),
                    QFileInfo(databasePath).canonicalFilePath()});
        // Output is read once the tool has finished or ten seconds have passed, whichever comes
        // first.
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private:
    QTemporaryDir dir_;
    QProcess bus_, keyring_;
    QByteArray address_;
};

// One session serves the whole suite. It is started once before the first test and deleted after
// the last, so the daemons start once and this process's bus address is switched once.
class SecretService : public ::testing::Test {
protected:
    // A failed start is not reported here. It is kept in started and why, and each test's SetUp
    // then fails with that reason.
    static void SetUpTestSuite() {
        session = new SecretServiceSession;
        started = session->start(&why);
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, so no test body uses the secret
        // store without a service.
        ASSERT_TRUE(started) << why.toStdString();
        ASSERT_TRUE(db.open().ok());
    }

    QString storedPass() { return data::MsgUsrTable::read(db).value.pass; }

    // Types `password` into the dialog and confirms it, as a user does.
    void enterPassword(const QString& password) {
        // The form writes into db and passwordBox. Clicking Button1 is expected to close it, which
        // is checked after the click.
        TQuillsendPassForm form(db, &passwordBox);
        form.show();
        form.Edit1->setFocus();
        // Each character goes as its own key event with the character as its text, so Hangul
        // reaches the line edit as typed text.
        for (const QChar c : password) // key events carrying the text: Qt's helpers know ASCII keys only
            QTest::sendKeyEvent(QTest::Click, form.Edit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }

    TempAppDir dir;
    // The database lies in the data directory of the TempAppDir just above, because members are
    // built in declaration order, dir before db.
    data::Database db{core::AppPaths::dataDir() + "/Pixora.db"};
    QLineEdit passwordBox;
    ScriptedMessages messages;
    // Static, so the session outlives each fixture object and every test in the suite shares it.
    static inline SecretServiceSession* session = nullptr;
    static inline bool started = false;
    static inline QString why;
};

} // namespace

// After a password is entered, the table holds only the marker. An independent client reads the
// real password from the service, and it is read back into the box.
TEST_F(SecretService, PasswordLivesInTheServiceAndTheTableHoldsOnlyAMarker) {
    enterPassword(QStringLiteral("비번-Keyring1"));
    EXPECT_EQ(storedPass(), kSecretServiceMarker);
    EXPECT_FALSE(storedPass().contains(QStringLiteral("Keyring1")));
    EXPECT_EQ(session->lookupWithTool(db.path()), QStringLiteral("비번-Keyring1"));
    EXPECT_EQ(passwordBox.text(), QStringLiteral("비번-Keyring1"));
    EXPECT_EQ(StoredPasswordText(storedPass(), db.path()), QStringLiteral("비번-Keyring1"));

    // Clearing the password removes the secret as well.
    messages.answer(core::Answer::Yes);
    // The Yes queued just above answers the dialog's question when the password is cleared.
    // Afterwards both the table and the service are empty.
    enterPassword(QString());
    EXPECT_EQ(storedPass(), QString());
    EXPECT_EQ(session->lookupWithTool(db.path()), QString());
}

// A scrambled password in the table is unscrambled with the key from the settings and moved into
// the service, leaving the marker in its place.
TEST_F(SecretService, ScrambledPasswordOfAnEarlierVersionMovesIntoTheService) {
    data::AccountRow account = data::MsgUsrTable::read(db).value;
    account.pass = ScrambleText(QStringLiteral("옛비번"), ScrambleKey::read()).value();
    ASSERT_TRUE(data::MsgUsrTable::write(db, account).ok());
    MovePasswordToSecretService(db);
    EXPECT_EQ(storedPass(), kSecretServiceMarker);
    EXPECT_EQ(session->lookupWithTool(db.path()), QStringLiteral("옛비번"));
}

// Runs last in the suite: it ends the keyring.
TEST_F(SecretService, ZWithoutTheServiceTheScrambleStays) {
    // A first password goes to the service so that the marker is in the table when the service
    // vanishes.
    enterPassword(QStringLiteral("kept-in-keyring"));
    ASSERT_EQ(storedPass(), kSecretServiceMarker);
    // After this the service stays gone for the rest of the process.
    session->stopKeyring();
    // Waits up to five seconds, polling every 50 ms, for the store to notice that the service has
    // left the bus.
    QDeadlineTimer gone(5000);
    while (platform::secretStore().available() && !gone.hasExpired())
        QThread::msleep(50);
    ASSERT_FALSE(platform::secretStore().available());

    // The marker without its service: an empty box and a note, never the marker as a password.
    QString note;
    // With the marker but no service, the text is empty and a note is filled in.
    EXPECT_EQ(StoredPasswordText(storedPass(), db.path(), &note), QString());
    EXPECT_FALSE(note.isEmpty());

    // Without a service, a newly entered password is stored scrambled in the table with the key
    // from the settings, and it still reaches the box.
    enterPassword(QStringLiteral("scrambled-Pw"));
    EXPECT_EQ(storedPass(), ScrambleText(QStringLiteral("scrambled-Pw"), ScrambleKey::read()).value());
    EXPECT_EQ(passwordBox.text(), QStringLiteral("scrambled-Pw"));
}
