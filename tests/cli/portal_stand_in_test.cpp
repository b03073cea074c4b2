// Captures through the desktop portal as a Wayland desktop gives them, against a stand-in portal: a
// Screenshot service the test serves on a session bus of its own (dbus-daemon), beside an X server
// of its own whose root is black (as the X server of a Wayland desktop reads back), so the programs
// turn to the portal. The stand-in refuses, stays silent, or answers with a file of its choosing.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class ScreenshotStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)
public:
    explicit ScreenshotStandIn(QDBusConnection bus)
        : bus_(bus) {}
    uint version() const { return 2; }

    enum class Mode { Refuse, Silent, Answer };
    Mode mode = Mode::Refuse;
    QString answerFile;
    std::function<void()> beforeAnswer;
    int calls = 0;

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& message) {
        ++calls;
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = kDesktopPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        if (mode != Mode::Silent) {
            QTimer::singleShot(50, this, [this, path] {
                QVariantMap results;
                uint code = 1;
                if (mode == Mode::Answer) {
                    if (beforeAnswer) beforeAnswer();
                    code = 0;
                    results.insert(QStringLiteral("uri"), QStringLiteral("file://") + answerFile);
                }
                QDBusMessage response = QDBusMessage::createSignal(
                    path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
                response << code << results;
                bus_.send(response);
            });
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
};

// A session bus, a black X server and the stand-in portal on that bus, for one test.
class PortalDesktop : public ::testing::Test {
protected:
    QProcess bus;
    QProcess xserver;
    QString address;
    QString display;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<ScreenshotStandIn> portal;
    QTemporaryDir dir;

    void SetUp() override {
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        int n = 170;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
               QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            ++n;
        display = QStringLiteral(":%1").arg(n);
        xserver.start(QStringLiteral("Xvfb"),
                      {display, "-screen", "0", "640x480x24", "-br", "-nolisten", "tcp"});
        ASSERT_TRUE(xserver.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QThread::msleep(200);

        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("stand-in-portal")));
        ASSERT_TRUE(connection->isConnected());
        portal = std::make_unique<ScreenshotStandIn>(*connection);
        ASSERT_TRUE(connection->registerObject(kDesktopPath, portal.get(),
                                               QDBusConnection::ExportAllSlots |
                                                   QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(connection->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    void TearDown() override {
        if (connection) {
            connection->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
            connection->unregisterObject(kDesktopPath);
        }
        portal.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-portal"));
        xserver.terminate();
        xserver.waitForFinished(5000);
        bus.terminate();
        bus.waitForFinished(5000);
    }

    QProcessEnvironment environment(const QString& timeout = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("WAYLAND_DISPLAY", "wayland-stand-in");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        env.remove("QT_QPA_PLATFORM");
        if (!timeout.isEmpty()) env.insert("PIXORA_TIMEOUT", timeout);
        return env;
    }

    struct Outcome {
        int status = -1;
        QByteArray err;
        qint64 ms = 0;
    };
    // Runs `pixora` while this process keeps answering as the portal.
    Outcome capture(const QString& output, const QString& timeout = {}) {
        QProcess p;
        p.setProcessEnvironment(environment(timeout));
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(PIXORA_COMMAND), {"--capture", "screen", "--output", output});
        while (p.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            p.waitForFinished(20);
        }
        if (p.state() != QProcess::NotRunning) p.kill();
        p.waitForFinished(2000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError(),
                clock.elapsed()};
    }
};

TEST_F(PortalDesktop, TheCommandLineSaysWhenThePortalRefusesOrNeverAnswers) {
    const QString output = dir.filePath("shot.png");
    portal->mode = ScreenshotStandIn::Mode::Refuse;
    Outcome r = capture(output);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(portal->calls, 1);
    EXPECT_TRUE(r.err.contains("앗! 화면 캡쳐가 허락되지 않았습니다.")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));

    portal->mode = ScreenshotStandIn::Mode::Silent;
    r = capture(output, "3");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("포털이 3초 동안 답하지 않아")) << r.err.toStdString();
    EXPECT_LT(r.ms, 15000);
    EXPECT_FALSE(QFileInfo::exists(output));
}

// The answer names a file; only a regular file written for this request is read, and only that is
// removed. A FIFO never blocks the program.
TEST_F(PortalDesktop, OnlyTheFileThePortalWroteIsReadAndRemoved) {
    const QString output = dir.filePath("shot.png");
    const QString stem = QDir::tempPath() + QStringLiteral("/pixora-stand-in-%1").arg(::getpid());
    portal->mode = ScreenshotStandIn::Mode::Answer;

    const QString fifo = stem + ".fifo.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    portal->answerFile = fifo;
    Outcome r = capture(output, "20");
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_LT(r.ms, 15000);
    EXPECT_TRUE(QFileInfo::exists(fifo));
    QFile::remove(fifo);

    // A picture that was there before the request is not the portal's answer.
    const QString old = stem + ".old.png";
    QImage picture(640, 480, QImage::Format_RGB32); // the whole screen of the test's X server
    picture.fill(QColor(200, 30, 90));
    ASSERT_TRUE(picture.save(old));
    const time_t hourAgo = ::time(nullptr) - 3600;
    const utimbuf times{hourAgo, hourAgo};
    ASSERT_EQ(::utime(QFile::encodeName(old).constData(), &times), 0);
    portal->answerFile = old;
    r = capture(output, "20");
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(old));
    QFile::remove(old);

    // The real answer: written for the request, read, and removed from the temporary folder.
    const QString fresh = stem + ".fresh.png";
    portal->answerFile = fresh;
    portal->beforeAnswer = [&] { picture.save(fresh); };
    r = capture(output, "20");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(output).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

// The window program meets the refusal as the command line does: F2 on the running window asks the
// portal once and shows the refusal in the program's message box.
TEST_F(PortalDesktop, TheWindowProgramSaysWhenThePortalRefuses) {
    portal->mode = ScreenshotStandIn::Mode::Refuse;
    QTemporaryDir appDir;
    // xdotool and xclip work on the test's own X server.
    const QByteArray suiteDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.toUtf8());
    struct Back {
        QByteArray value;
        ~Back() { qputenv("DISPLAY", value); }
    } back{suiteDisplay};
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(PIXORA_COMMAND), {"--app-dir", appDir.path()});
    ASSERT_TRUE(program.waitForStarted());
    struct Stop {
        QProcess& p;
        ~Stop() {
            p.kill();
            p.waitForFinished(5000);
        }
    } stop{program};

    QString pid = QString::number(program.processId());
    // Serves the stand-in portal while it waits for `done`.
    auto waitFor = [](const std::function<bool()>& done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    };
    auto windowsOf = [&](const QString& name) {
        return run("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", name})
            .split('\n', Qt::SkipEmptyParts);
    };
    // The main window once the splash screen has gone, with the focus, takes the key.
    // A start that ends before its window shows is reported with what the program said and tried
    // once more, so one lost start does not hide what the test is about.
    QString mainWindow;
    QByteArray lostStart;
    ASSERT_TRUE(waitFor(
        [&] {
            if (program.state() == QProcess::NotRunning && lostStart.isEmpty()) {
                lostStart = "exit " + QByteArray::number(program.exitCode()) + ": " +
                            program.readAllStandardError().right(2000);
                std::fprintf(stderr, "the window program ended at start: %s\n", lostStart.constData());
                program.start(QStringLiteral(PIXORA_COMMAND), {"--app-dir", appDir.path()});
                program.waitForStarted();
                pid = QString::number(program.processId());
                return false;
            }
            const QStringList mains = windowsOf("^Pixora Ver");
            const QStringList all = windowsOf(".*");
            if (mains.size() != 1) return false;
            for (const QString& w : all)
                if (w != mains[0] && !run("xdotool", {"getwindowname", w}).isEmpty()) return false;
            mainWindow = mains[0];
            run("xdotool", {"windowfocus", "--sync", mainWindow});
            return run("xdotool", {"getwindowfocus"}) == mainWindow;
        },
        60000))
        << windowsOf(".*").join(' ').toStdString() << " running: " << (program.state() == QProcess::Running)
        << " " << lostStart.constData() << program.readAllStandardError().right(2000).constData();
    // A window that has just come up may not take keys yet: the key is pressed again until it acts.
    ASSERT_TRUE(waitFor(
        [&] {
            run("xdotool", {"key", "F2"});
            return waitFor([&] { return portal->calls >= 1; }, 3000);
        },
        30000))
        << "the portal was never asked";

    // The refusal comes up in the program's message box (its text is the command line's, checked
    // above; a message box offers no way to read it back through the X server here).
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QString& w : windowsOf("^Pixora6.0$"))
                if (w != mainWindow) return true;
            return false;
        },
        30000));
    EXPECT_EQ(portal->calls, 1);
}

} // namespace

#include "portal_stand_in_test.moc"
