// Captures on a real Wayland desktop (headless sway with XWayland): the program runs as an X11
// client there, the X root window reads back black, and the screen comes through the desktop portal.
// Runs inside the desktop that run-on-sway starts; a known pattern is the output's background.
#include "OverlayTestSupport.h"
#include "PatternImage.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureRectForm.h"
#include "platform/BlackPicture.h"
#include "platform/FallbackScreenGrabber.h"
#include "platform/Platform.h"
#include "platform/WaylandScreenGrabber.h"
#include "platform/X11ScreenGrabber.h"
#include "web/TfmHotKeyMsg.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QSize kScreen(1920, 1080);

QImage screenPattern() {
    static const QImage pattern = patternImage(kScreen);
    return pattern;
}

// What the desktop shows right now, read by the compositor's own screenshot tool.
QImage desktopNow() {
    QProcess grim;
    grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    if (!grim.waitForFinished(10000)) return {};
    QImage image;
    image.loadFromData(grim.readAllStandardOutput(), "PPM");
    return image.convertToFormat(QImage::Format_RGB32);
}

// Runs a command of the desktop (its output is of no interest).
void swaymsg(const QStringList& arguments) {
    QProcess sway;
    sway.start(QStringLiteral("swaymsg"), arguments);
    sway.waitForFinished(10000);
}

// Equal pictures, or where they first differ.
::testing::AssertionResult samePicture(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) & 0xffffff) != (expected.pixel(x, y) & 0xffffff))
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << "," << y << "): " << std::hex << actual.pixel(x, y)
                       << " instead of " << expected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

// Share of pixels of `a` equal to those of `b` (same size), 0 when the sizes differ.
double sameShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0;
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += (a.pixel(x, y) & 0xffffff) == (b.pixel(x, y) & 0xffffff);
    return double(same) / (qint64(a.width()) * a.height());
}

class WaylandDesktop : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        const QString file = QDir(qEnvironmentVariable("PIXORA_SWAY_FILES", QDir::tempPath()))
                                 .filePath(QStringLiteral("pattern.png"));
        ASSERT_TRUE(screenPattern().save(file));
        swaymsg({QStringLiteral("output"), QStringLiteral("HEADLESS-1"), QStringLiteral("bg"), file,
                 QStringLiteral("center")});
        QElapsedTimer clock;
        clock.start();
        while (desktopNow() != screenPattern() && clock.elapsed() < 10000)
            QThread::msleep(50);
        ASSERT_EQ(desktopNow(), screenPattern()) << "the desktop does not show the pattern";
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(platform::waylandDesktop()) << "must run inside the Wayland desktop (run-on-sway)";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "the program runs through XWayland";
    }
    void showActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        settle(300);
    }
    QImage pagePicture() {
        return form->pages().ActivePageImage()->picture().image().convertToFormat(QImage::Format_RGB32);
    }

    TempAppDir appDir;
    ScriptedMessages messages;
    std::unique_ptr<app::TFormMain> form = std::make_unique<app::TFormMain>();
};

} // namespace

TEST_F(WaylandDesktop, TheRootWindowIsBlackSoThePortalIsChosen) {
    auto* chosen = dynamic_cast<platform::WaylandScreenGrabber*>(&platform::screenGrabber());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->screenSize(), kScreen);

    // Reading the X server's root window gives black without any error...
    platform::X11ScreenGrabber x11;
    const QImage root = x11.grabScreen();
    EXPECT_TRUE(root.isNull() || platform::isAllBlack(root));
    // ...which never passes for a picture: the portal is asked instead.
    platform::FallbackScreenGrabber fallback(std::make_unique<platform::X11ScreenGrabber>(),
                                             std::make_unique<platform::WaylandScreenGrabber>());
    EXPECT_TRUE(samePicture(fallback.grabScreen(), screenPattern())) << fallback.failureText().toStdString();
    EXPECT_TRUE(samePicture(fallback.grab(QRect(1900, 1060, 40, 40)), [] {
        QImage expected(40, 40, QImage::Format_RGB32);
        expected.fill(Qt::black);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                expected.setPixel(x, y, screenPattern().pixel(1900 + x, 1060 + y));
        return expected;
    }()));
}

TEST_F(WaylandDesktop, F2GivesTheScreenWithoutTheProgram) {
    showActive();
    form->ASGScreenCapture1().Delay = 100;
    QTest::keyClick(form->windowHandle(), Qt::Key_F2);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(samePicture(pagePicture(), screenPattern()));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WaylandDesktop, F3SelectsOnAStillCopyOfTheScreen) {
    showActive();
    form->ASGScreenCapture1().Delay = 0;
    whenShown<capture::TCaptureRectForm>([](capture::TCaptureRectForm* overlay) {
        QWindow* w = overlay->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w, QPoint(180, 170));
        QTest::mouseMove(w, QPoint(300, 250));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 250));
    });
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_TRUE(samePicture(pagePicture(), screenPattern().copy(100, 100, 200, 150)));
}

TEST_F(WaylandDesktop, F4TakesAnX11WindowFromItsOwnContents) {
    showActive();
    form->ASGScreenCapture1().Delay = 0;
    form->OptionsMinimize1->trigger(); // the program's own window stays up and is the active one
    // Floating and smaller than the screen, so the window is not just the whole screen.
    swaymsg({QStringLiteral("floating enable, resize set 1200 800, move position 300 150")});
    settle(500);
    ASSERT_EQ(form->frameGeometry(), QRect(300, 150, 1200, 800));
    // The capture commands bring the captured-images tab forward first.
    form->PageControlM->setCurrentIndex(1);
    settle(200);
    const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::keyClick(form->windowHandle(), Qt::Key_F4);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    const QImage picture = pagePicture();
    EXPECT_EQ(picture.size(), form->frameGeometry().size());
    // The page tab and status texts change with the capture; everything else is the window as drawn.
    EXPECT_GT(sameShare(picture, drawn), 0.9);
    auto* grabber = dynamic_cast<platform::WaylandScreenGrabber*>(&platform::screenGrabber());
    ASSERT_NE(grabber, nullptr);
    EXPECT_FALSE(grabber->lastFromPortal());
}

TEST_F(WaylandDesktop, F5PicksAnX11WindowOnAStillOfTheScreen) {
    showActive();
    form->ASGScreenCapture1().Delay = 0;
    form->OptionsMinimize1->trigger();
    swaymsg({QStringLiteral("floating enable, resize set 1200 800, move position 300 150")});
    settle(500);
    ASSERT_EQ(form->frameGeometry(), QRect(300, 150, 1200, 800));
    // The capture commands bring the captured-images tab forward first.
    form->PageControlM->setCurrentIndex(1);
    settle(200);
    const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // A real click through the X server, once the picking overlay covers the screen.
    auto* poll = new QTimer(form.get());
    std::unique_ptr<Background> click;
    QObject::connect(poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == QLatin1String("Capture Object") && w->windowHandle() &&
                w->windowHandle()->isExposed()) {
                poll->stop();
                click = std::make_unique<Background>(
                    QStringLiteral("sleep 0.3; xdotool mousemove 700 500 click 3"));
            }
        }
    });
    poll->start(20);
    QTest::keyClick(form->windowHandle(), Qt::Key_F5);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    const QImage picture = pagePicture();
    EXPECT_EQ(picture.size(), QSize(1200, 800));
    // The menu and button rows are the same whichever tab the command brought forward.
    EXPECT_GT(sameShare(picture.copy(0, 0, 1200, 75), drawn.copy(0, 0, 1200, 75)), 0.95);
}

TEST_F(WaylandDesktop, F4WithoutAnX11WindowSaysWhatWorks) {
    showActive();
    form->ASGScreenCapture1().Delay = 100;
    messages.answer(core::Answer::Ok);
    // With the program out of sight no X11 window is active: only the desktop's own windows could be.
    QTest::keyClick(form->windowHandle(), Qt::Key_F4);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("X11 프로그램의 창만")));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("F2")));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WaylandDesktop, F8SaysWhyItCannotWaitForF11) {
    showActive();
    messages.answer(core::Answer::Ok);
    whenShown<web::TfmHotKeyMsg>([](web::TfmHotKeyMsg* instructions) { instructions->Button1->click(); });
    QTest::keyClick(form->windowHandle(), Qt::Key_F8);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("pixora --capture screen")));
    EXPECT_EQ(form->pages().pageCount(), 0);
    EXPECT_TRUE(form->isVisible());
}

// The `pixora` command, copied into the desktop's folder by run-on-sway.
QString pixoraCommand() {
    return QDir(qEnvironmentVariable("PIXORA_SWAY_FILES")).filePath(QStringLiteral("pixora"));
}

TEST_F(WaylandDesktop, CommandLineScreenCaptureWritesTheDesktopNotBlack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.png"));
    QProcess pixora;
    pixora.start(pixoraCommand(), {"--capture", "screen", "--output", path});
    ASSERT_TRUE(pixora.waitForFinished(60000));
    ASSERT_EQ(pixora.exitCode(), 0) << pixora.readAllStandardError().toStdString();
    EXPECT_TRUE(samePicture(QImage(path).convertToFormat(QImage::Format_RGB32), screenPattern()));

    // Without the portal there is no way to the screen: a failure with its reason, never a black file.
    QProcess cut;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.filePath("nobus"));
    cut.setProcessEnvironment(env);
    const QString lost = dir.filePath(QStringLiteral("lost.png"));
    cut.start(pixoraCommand(), {"--capture", "screen", "--output", lost});
    ASSERT_TRUE(cut.waitForFinished(60000));
    EXPECT_EQ(cut.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(cut.readAllStandardError());
    EXPECT_TRUE(err.startsWith(QStringLiteral("pixora: ")) && err.contains(QStringLiteral("포털")))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lost));
}

// The program's own start: an X11 client of the desktop's X server.
int main(int argc, char** argv) {
    platform::preferX11OnWaylandDesktops();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
