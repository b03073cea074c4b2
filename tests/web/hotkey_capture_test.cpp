// The hotkey capture from outside on the test display: the program out of sight, F11 and Esc pressed
// through the X server, keys held by another client.
#include "OverlayTestSupport.h"
#include "PatternImage.h"
#include "PatternProcess.h"
#include "ScriptedPorts.h"
#include "SecondClient.h"
#include "platform/GlobalHotkeys.h"
#include "platform/Platform.h"
#include "web/HotKeyCaptureCommand.h"
#include "web/TfmHotKeyCapture.h"
#include "web/TfmHotKeyMsg.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using web::HotKeyCaptureCommand;
using web::TfmHotKeyCapture;
using web::TfmHotKeyMsg;

namespace {

constexpr unsigned kKeysymF11 = 0xffc8;
constexpr unsigned kKeysymEscape = 0xff1b;

// True when another client can take `keysym`, i.e. nobody else holds it.
bool keyIsFree(unsigned keysym) {
    SecondClient other;
    return other.grabKey(keysym);
}

struct HotKeyCapture : ::testing::Test {
    // The program's main window, standing over another program's pattern.
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    QSlider* track = new QSlider(&window);
    QPushButton* pct = new QPushButton(&window);
    workspace::ImageWorkspace pages{tabs, status, &window};
    HotKeyCaptureCommand command{pages, &window, platform::windowSystem()};
    std::unique_ptr<PatternProcess> pattern;
    const QRect patternPlace{1200, 500, 600, 450};

    void SetUp() override {
        if (!onX11()) GTEST_SKIP() << "needs the X11 test display";
        track->setRange(1, 500);
        pages.setZoomControls(track, pct);
        pattern = std::make_unique<PatternProcess>(patternPlace);
        ASSERT_TRUE(pattern->ready());
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, QColor(255, 0, 255));
        window.setPalette(p);
        tabs->setGeometry(0, 0, 60, 40);
        window.setGeometry(1300, 600, 400, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle(300);
        xdotool({"mousemove", "1400", "700"}); // over the program's window, and the pattern beneath it
    }

    // Answers the instructions (with the check box as given) and, once the program waits out of
    // sight, runs `during`.
    void script(bool includePointer, std::function<void()> during) {
        whenShown<TfmHotKeyMsg>([includePointer](TfmHotKeyMsg* msg) {
            msg->CheckBox1->setChecked(includePointer);
            msg->Button1->click();
        });
        command.onWaitWindow = [during](TfmHotKeyCapture&) {
            whenShown<TfmHotKeyCapture>([during](TfmHotKeyCapture*) { during(); });
        };
    }

    QImage pagePicture() { return pages.ActivePageImage()->picture().image(); }
};

} // namespace

TEST_F(HotKeyCapture, F11TakesTheWholeScreenWithoutTheProgram) {
    ASSERT_NE(platform::screenGrabber().grab(patternPlace), patternImage(patternPlace.size()))
        << "the program's window stands over the pattern before the capture";
    bool hidden = false;
    script(false, [&] {
        hidden = !window.isVisible();
        xdotool({"key", "F11"});
    });
    command.Sp17Click();
    EXPECT_TRUE(hidden);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.activePage()->PageIcon, 14);
    const QImage picture = pagePicture();
    ASSERT_EQ(picture.size(), platform::screenGrabber().screenSize());
    // Neither the program's window nor the pointer (which stands over the pattern) is in it.
    EXPECT_EQ(picture.copy(patternPlace).convertToFormat(QImage::Format_RGB32),
              patternImage(patternPlace.size()));

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the program comes back to the front";
    EXPECT_TRUE(keyIsFree(kKeysymF11));
    EXPECT_TRUE(keyIsFree(kKeysymEscape));
}

// With the check box the pointer of that moment is drawn with its hot spot on the pointer position.
TEST_F(HotKeyCapture, PointerDrawnAtItsHotspot) {
    std::optional<platform::CursorImage> cursor;
    script(true, [&] {
        cursor = platform::cursorImage();
        xdotool({"key", "F11"});
    });
    command.Sp17Click();
    ASSERT_TRUE(cursor.has_value());
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(cursor->position, QPoint(1400, 700));

    QImage expected = patternImage(patternPlace.size());
    QPainter(&expected).drawImage(cursor->position - cursor->hotspot - patternPlace.topLeft(), cursor->image);
    const QImage picture = pagePicture().copy(patternPlace).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture, expected);
    EXPECT_NE(picture, patternImage(patternPlace.size())) << "a pointer was drawn";
}

TEST_F(HotKeyCapture, EscapeGivesUpWithoutAPage) {
    script(false, [] { xdotool({"key", "Escape"}); });
    command.Sp17Click();
    EXPECT_EQ(pages.pageCount(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(keyIsFree(kKeysymF11));
    EXPECT_TRUE(keyIsFree(kKeysymEscape));
}

// A key another program holds could leave this one hidden with no way back: the user is told and
// nothing waits.
TEST_F(HotKeyCapture, KeyHeldByAnotherClientIsReportedAndNothingWaits) {
    for (unsigned held : {kKeysymF11, kKeysymEscape}) {
        SecondClient other;
        ASSERT_TRUE(other.grabKey(held));
        ScriptedMessages messages;
        messages.answer(core::Answer::Ok);
        bool waited = false;
        script(false, [&] { waited = true; });
        QElapsedTimer took;
        took.start();
        command.Sp17Click();
        EXPECT_LT(took.elapsed(), 5000);
        EXPECT_FALSE(waited);
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_TRUE(messages.asked[0].text.contains(held == kKeysymF11 ? "F11" : "Esc"))
            << messages.asked[0].text.toStdString();
        EXPECT_EQ(pages.pageCount(), 0);
        EXPECT_TRUE(window.isVisible());
        // The other key was given back too.
        EXPECT_TRUE(keyIsFree(held == kKeysymF11 ? kKeysymEscape : kKeysymF11));
    }
}

// However the wait ends, even by the program closing the window, the keys go back at once.
TEST_F(HotKeyCapture, KeysGoBackWhenTheWaitEndsAnyOtherWay) {
    TfmHotKeyCapture form(platform::createGlobalHotkeys());
    ASSERT_TRUE(form.refusedKeys().isEmpty());
    EXPECT_FALSE(keyIsFree(kKeysymF11));
    QTimer::singleShot(100, &form, [&] { form.close(); });
    form.exec();
    EXPECT_TRUE(keyIsFree(kKeysymF11));
    EXPECT_TRUE(keyIsFree(kKeysymEscape));
    EXPECT_FALSE(form.HotKeyResult.has_value());
}
