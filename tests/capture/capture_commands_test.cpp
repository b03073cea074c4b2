// Capture commands driven against a scripted screen, so the page flows run without a display.
#include "ScriptedPorts.h"
#include "capture/CaptureCommands.h"
#include "capture/TDelayDlg.h"
#include "capture/TUpDown.h"
#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace capture;

namespace {

// ScriptedScreen serves a 1024 x 768 image of one colour, and grab copies the requested rectangle,
// so a pixel planted in it turns up in the captured page.
struct ScriptedScreen : platform::ScreenGrabber {
    QImage screen{1024, 768, QImage::Format_RGB32};
    ScriptedScreen() { screen.fill(qRgb(10, 20, 30)); }
    QSize screenSize() override { return screen.size(); }
    QImage grab(const QRect& r) override { return screen.copy(r); }
};

// ScriptedWindows answers with fixed values. The window at any point is 50 x 40 at (100,100) and
// the pointer is at (120,120). There is an active window only when `active` is set. It also counts
// hides and restores and records each wait.
struct ScriptedWindows : platform::WindowSystem {
    std::optional<QRect> active;
    int hides = 0, restores = 0;
    std::optional<QRect> activeWindowFrame() override { return active; }
    std::optional<QRect> windowRectAt(QPoint) override { return QRect(100, 100, 50, 40); }
    QPoint pointerPos() override { return {120, 120}; }
    QList<QWidget*> hideApplication() override {
        ++hides;
        return {};
    }
    void restoreApplication(const QList<QWidget*>&) override { ++restores; }
    QList<int> waits; // every wait the capture asked for while hidden, in milliseconds
    // Returns true on every call, whatever the length.
    bool waitUnlessEscape(int ms) override {
        waits << ms;
        return true;
    }
};

// Members are built in declaration order. Tabs, status and slider come before pages, screen and
// windows before grabber, and grabber, pages and dialog before commands, which refers to them all;
// reordering the fields would hand over objects not yet constructed.
struct Commands : ::testing::Test {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    QSlider* track = new QSlider(&window);
    QPushButton* pct = new QPushButton(&window);
    workspace::ImageWorkspace pages{tabs, status, &window};
    ScriptedScreen screen;
    ScriptedWindows windows;
    TASGScreenCapture grabber{screen, windows};
    TDelayDlg dialog{&window};
    CaptureCommands commands{grabber, pages, &window, &dialog};
    QAction minimize, automatic;

    // The slider's range is set before setZoomControls takes it. Delay 0 and Auto false make every
    // capture start at once with the clipboard option off.
    Commands() {
        track->setRange(1, 500);
        pages.setZoomControls(track, pct);
        grabber.Delay = 0;
        grabber.Auto = false;
        // With the option actions handed over, the commands keep the checkmarks in step. Minimize
        // starts checked and automatic unchecked, as OptionsAreIndependentSwitches shows.
        commands.setOptionActions(&minimize, &automatic);
    }
    workspace::ImageView* image() { return pages.ActivePageImage(); }
};

} // namespace

// One desktop capture makes one page. It is named "Image0" with icon 0, marked AskToSave, and
// shows 1024 x 768 in status panel 1. The program is hidden and restored once, and OnCapture fires
// once with the grabber as sender.
TEST_F(Commands, DesktopCaptureFillsANewPage) {
    int notified = 0;
    QObject::connect(&grabber, &TASGScreenCapture::OnCapture, [&](QObject* sender) {
        EXPECT_EQ(sender, &grabber);
        ++notified;
    });
    commands.CaptureDesktop1Execute();
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Image0");
    EXPECT_EQ(pages.activePage()->PageIcon, 0);
    EXPECT_EQ(image()->AskToSave, 1);
    EXPECT_EQ(image()->size(), QSize(1024, 768));
    EXPECT_EQ(status->panelText(1), " Height: 768 pixels  Width: 1024 pixels ");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(windows.hides, 1);
    EXPECT_EQ(windows.restores, 1);
}

TEST_F(Commands, PickedWindowIsCutFromTheScreenAtTheWindowsRectangle) {
    // pickWindow returning true accepts the window at the pointer. windowRectAt gives 50 x 40 at
    // (100,100), so the pixel planted at (100,100) becomes the page's pixel (0,0).
    grabber.pickWindow = [] { return true; };
    screen.screen.setPixel(100, 100, qRgb(1, 2, 3));
    commands.CaptureObject1Execute();
    EXPECT_EQ(pages.activePage()->PageIcon, 3);
    ASSERT_EQ(image()->picture().size(), QSize(50, 40));
    // Masking with 0xffffff drops the alpha byte, leaving only the RGB value to compare.
    EXPECT_EQ(image()->picture().image().pixel(0, 0) & 0xffffff, 0x010203u);
}

TEST_F(Commands, OverlayLeftWithoutConfirmingLeavesAnEmptyMarkedPage) {
    int notified = 0;
    QObject::connect(&grabber, &TASGScreenCapture::OnCapture, [&] { ++notified; });
    // An empty optional means the overlay was left. A page still appears with icon 2, but it holds
    // a 1 x 1 image, panel 1 shows one space and OnCapture does not fire.
    grabber.selectArea = [] { return std::optional<QImage>(); };
    commands.CaptureArea1Execute();
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(pages.activePage()->PageIcon, 2);
    EXPECT_EQ(image()->AskToSave, 1);
    EXPECT_EQ(image()->size(), QSize(1, 1));
    EXPECT_EQ(status->panelText(1), " ");
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(windows.restores, 1) << "the program comes back even when nothing was captured";
}

TEST_F(Commands, AreaDraggedTheWrongWayIsAnEmptyPicture) {
    // An optional holding a null QImage differs from an empty one: GrabArea still reports a
    // picture, just with a null bitmap.
    grabber.selectArea = [] { return std::optional<QImage>(QImage()); };
    const CaptureResult r = grabber.GrabArea();
    EXPECT_TRUE(r.isPicture());
    EXPECT_TRUE(r.bitmap.isNull());
}

// With no active window, the message is shown and the page is kept, but it stays empty and
// unmarked (AskToSave 0), and the program is restored.
TEST_F(Commands, ActiveWindowCaptureWithoutAWindowSaysSoAndKeepsAnEmptyPage) {
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    windows.active.reset();
    commands.CaptureActive1Execute();
    EXPECT_EQ(messages.texts(), QStringList{"앗! 열려있는 윈도우가 없습니다..!"});
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(image()->AskToSave, 0);
    EXPECT_TRUE(image()->picture().isEmpty());
    EXPECT_EQ(windows.restores, 1);
}

TEST_F(Commands, OnlyAPositiveDelayIsWaited) {
    grabber.Minimize = true; // the hidden program waits through the window system, which records it
    // -5 and 0 must give no wait at all, while 1 and 250 each give exactly one wait of that
    // length.
    for (const int delay : {-5, 0, 1, 250}) {
        windows.waits.clear();
        grabber.Delay = delay;
        commands.CaptureDesktop1Execute();
        EXPECT_EQ(windows.waits, delay > 0 ? QList<int>{delay} : QList<int>{}) << "delay " << delay;
    }
}

// The active window's frame rectangle, 300 x 200 here, is cut out, and icon 1 marks the page as an
// active-window capture.
TEST_F(Commands, ActiveWindowCaptureTakesTheFrameRectangle) {
    windows.active = QRect(10, 20, 300, 200);
    commands.CaptureActive1Execute();
    EXPECT_EQ(pages.activePage()->PageIcon, 1);
    EXPECT_EQ(image()->picture().size(), QSize(300, 200));
}

// Each command flips only its own flag and checkmark, whether run from the action's trigger or
// called directly.
TEST_F(Commands, OptionsAreIndependentSwitches) {
    EXPECT_TRUE(minimize.isChecked());
    EXPECT_FALSE(automatic.isChecked());
    QObject::connect(&automatic, &QAction::triggered, [&] { commands.OptionsAutomatic1Execute(); });
    QObject::connect(&minimize, &QAction::triggered, [&] { commands.OptionsMinimize1Execute(); });
    automatic.trigger();
    EXPECT_TRUE(grabber.Auto);
    EXPECT_TRUE(grabber.Minimize) << "ticking the clipboard option leaves minimising on";
    minimize.trigger();
    EXPECT_FALSE(grabber.Minimize);
    EXPECT_TRUE(grabber.Auto);
    // Run without the menu (as a key binding would), each command still inverts its option and mark.
    commands.OptionsMinimize1Execute();
    EXPECT_TRUE(grabber.Minimize);
    EXPECT_TRUE(minimize.isChecked());
    commands.OptionsAutomatic1Execute();
    EXPECT_FALSE(grabber.Auto);
    EXPECT_FALSE(automatic.isChecked());
}

struct EdgeCase {
    int left;
    bool moves;
};

// With a screen width of 1024 the right limit is 1024 - 420 = 604, so 604 stays and 605 moves; on
// the left, -80 stays and -81 moves.
TEST(EdgeMove, LimitIsScreenWidthLess420AndMinus80) {
    for (const EdgeCase c :
         {EdgeCase{524, false}, EdgeCase{604, false}, EdgeCase{605, true}, EdgeCase{700, true},
          EdgeCase{-100, true}, EdgeCase{-80, false}, EdgeCase{-81, true}})
        EXPECT_EQ(CaptureCommands::needsEdgeMove(c.left, 1024), c.moves) << c.left;
}

// The delay dialog is modal; these run their steps from inside its loop.
TEST_F(Commands, DelayDialogStepsFromTheShownNumberAndStoresOnOk) {
    // The dialog opens showing the current Delay of 500. One up click takes it to 505, and OK
    // stores that number.
    grabber.Delay = 500;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.edScreenDelay->text(), "500");
        // The up arrow is found by its object name "up".
        dialog.UpDown1->findChild<QToolButton*>("up")->click();
        EXPECT_EQ(dialog.edScreenDelay->text(), "505");
        dialog.OKBtn->click();
    });
    commands.OptionsDelay1Execute();
    EXPECT_EQ(grabber.Delay, 505);
}

TEST_F(Commands, DelayDialogOpensWithTheCaretBeforeTheFirstDigitAndNothingSelected) {
    grabber.Delay = 500;
    QTimer::singleShot(0, [&] {
        QLineEdit* edit = dialog.edScreenDelay;
        // Focus is only required when the dialog became the active window, since activation may
        // not happen under every desktop.
        EXPECT_TRUE(edit->hasFocus() || !dialog.isActiveWindow());
        EXPECT_FALSE(edit->hasSelectedText());
        EXPECT_EQ(edit->cursorPosition(), 0);
        QTest::keyClick(edit, Qt::Key_1);
        EXPECT_EQ(edit->text(), "1500") << "typing goes in front of the shown number";
        dialog.OKBtn->click();
    });
    commands.OptionsDelay1Execute();
    EXPECT_EQ(grabber.Delay, 1500);
}

// Cancel throws away the edited 900. Text that is not an integer brings up one message naming the
// text, and the delay stays at 700.
TEST_F(Commands, DelayDialogCancelAndBadTextChangeNothing) {
    grabber.Delay = 700;
    QTimer::singleShot(0, [&] {
        dialog.edScreenDelay->setText("900");
        dialog.CancelBtn->click();
    });
    commands.OptionsDelay1Execute();
    EXPECT_EQ(grabber.Delay, 700);

    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    QTimer::singleShot(0, [&] {
        dialog.edScreenDelay->setText("abc");
        dialog.OKBtn->click();
    });
    commands.OptionsDelay1Execute();
    EXPECT_EQ(grabber.Delay, 700);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, "'abc'은(는) 올바른 정수가 아닙니다.");
}

// Stepping keeps the number between 1 and 3000: up from 2998 lands on 3000 and a further step
// stays there rather than wrapping, and down from 3 stops at 1.
TEST(UpDown, StaysWithinRangeWithoutWrapping) {
    QLineEdit edit;
    TUpDown updown(&edit);
    edit.setText("2998");
    updown.step(+1);
    EXPECT_EQ(edit.text(), "3000");
    updown.step(+1);
    EXPECT_EQ(edit.text(), "3000");
    edit.setText("3");
    updown.step(-1);
    EXPECT_EQ(edit.text(), "1");
}
