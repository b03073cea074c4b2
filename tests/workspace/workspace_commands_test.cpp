// The workspace commands as the user reaches them in the main window: buttons, menu items, keys and
// mouse actions.
#include "PictureFiles.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "controls/ColouredTabBar.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using app::TFormMain;

namespace {

// Solid red RGB32 picture of the given size, used where only the size matters.
QImage solid(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// Each test builds its own main window inside a TempAppDir. `ran` collects one "handler@tab"
// record per recorded command run.
struct Commands : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<TFormMain> form = std::make_unique<TFormMain>();
    QStringList ran;

    // Keys are sent through the window handle, so the form must be the active window first.
    void showActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Replaces the workspace handlers with recorders that also note the main tab shown at the time.
    void recordHandlers() {
        using app::Command;
        // Only these four commands are rebound. A record reads like "EditCrop1Execute@1": the crop
        // handler ran while main tab 1 was shown.
        for (Command c : {Command::FileOpen1Execute, Command::Tbtn05Click, Command::Tbtn06Click,
                          Command::EditCrop1Execute})
            form->commands.rebind(c, [this, c] {
                ran << QStringLiteral("%1@%2")
                           .arg(app::commandName(c))
                           .arg(form->PageControlM->currentIndex());
            });
    }
    workspace::ImageWorkspace& pages() { return form->pages(); }
    workspace::ImageView* image() { return pages().ActivePageImage(); }
    // The menu bar's first entry is taken as the file menu.
    QMenu* fileMenu() { return form->menuBar()->actions().first()->menu(); }
    // Opening the file menu is itself a command entry point (the test expects Tbtn05Click). The
    // menu is waited on until shown and again until hidden, then the form is reactivated so later
    // keys reach it.
    void openFileMenu() {
        form->menuBar()->setActiveAction(fileMenu()->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([this] { return fileMenu()->isVisible(); }));
        fileMenu()->hide();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !fileMenu()->isVisible(); }));
        form->activateWindow();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), k, mods);
    }
};

} // namespace

// Each entry starts from main tab 0 with an empty record, so exactly one record must appear. Most
// entry points switch to tab 1 before their handler runs; Ctrl+O and opening the file menu run
// with tab 0 still shown.
TEST_F(Commands, EveryEntryPointReachesItsHandler) {
    showActive();
    recordHandlers();
    pages().NewImagePage();
    pages().FillImagePage(patternImage({20, 20}), 0);
    struct Entry {
        const char* what;
        std::function<void()> act;
        const char* expected; // handler @ main tab index when it ran
    };
    const Entry entries[] = {
        {"Alt+F2", [this] { key(Qt::Key_F2, Qt::AltModifier); }, "FileOpen1Execute@1"},
        {"Ctrl+O stays on the tab", [this] { key(Qt::Key_O, Qt::ControlModifier); }, "FileOpen1Execute@0"},
        {"Sp01", [this] { form->button("Sp01")->click(); }, "FileOpen1Execute@1"},
        {"Alt+F6", [this] { key(Qt::Key_F6, Qt::AltModifier); }, "Tbtn05Click@1"},
        {"Sp05", [this] { form->button("Sp05")->click(); }, "Tbtn05Click@1"},
        {"Alt+F7", [this] { key(Qt::Key_F7, Qt::AltModifier); }, "Tbtn06Click@1"},
        {"Sp06", [this] { form->button("Sp06")->click(); }, "Tbtn06Click@1"},
        {"F9", [this] { key(Qt::Key_F9); }, "EditCrop1Execute@1"},
        {"Sp18", [this] { form->button("Sp18")->click(); }, "EditCrop1Execute@1"},
        {"menu 캡쳐 영역 다시 캡쳐", [this] { form->menuItems.value("Sp18")->trigger(); },
         "EditCrop1Execute@1"},
        {"menu 그림파일 열기", [this] { form->menuItems.value("Sp01")->trigger(); }, "FileOpen1Execute@1"},
        {"menu 클립보드 가져오기", [this] { form->menuItems.value("Sp06")->trigger(); }, "Tbtn06Click@1"},
        {"opening 파일관리", [this] { openFileMenu(); }, "Tbtn05Click@0"},
    };
    // The tab reset and the clear come before every entry, so no entry sees the previous one's
    // state.
    for (const Entry& e : entries) {
        form->PageControlM->setCurrentIndex(0);
        ran.clear();
        e.act();
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(e.expected)}) << e.what;
    }
}

// A full path through the window: drag and F9 to crop, opening the file menu to copy, Alt+F7 to
// paste, and Ctrl+O to open a file through a scripted dialog.
TEST_F(Commands, DragCropCopyPasteAndOpenThroughTheWindow) {
    showActive();
    const QImage picture = patternImage({320, 200});
    form->showImagesTab();
    pages().NewImagePage();
    pages().FillImagePage(picture, 0);
    workspace::ImageView* source = image();
    // The short wait lets pending layout and paint events run before the mouse events.
    QTest::qWait(20);

    QTest::mousePress(source, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(source, {110, 60});
    QTest::mouseRelease(source, Qt::LeftButton, {}, {110, 60});
    EXPECT_EQ(form->StatusBar1->panelText(3), "(100 , 50)");
    key(Qt::Key_F9);
    ASSERT_EQ(pages().pageCount(), 2);
    EXPECT_EQ(image()->picture().image(), picture.copy(10, 10, 100, 50));
    EXPECT_EQ(pages().activePage()->PageIcon, 15);

    // The band on the source page, then the file menu opened: the selection is what gets copied.
    form->PageControl1->setCurrentIndex(0);
    QTest::mousePress(source, Qt::LeftButton, {}, {50, 40});
    QTest::mouseMove(source, {80, 100});
    QTest::mouseRelease(source, Qt::LeftButton, {}, {80, 100});
    ASSERT_TRUE(source->bandShown());
    // Opening the file menu copies the band's region, (80-50) x (100-40) = 30x60 at (50,40), and
    // removes the band.
    openFileMenu();
    EXPECT_FALSE(source->bandShown());
    // The clipboard's image may come back in another format, so both sides are compared as RGB32.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              picture.copy(50, 40, 30, 60));

    key(Qt::Key_F7, Qt::AltModifier);
    ASSERT_EQ(pages().pageCount(), 3);
    EXPECT_EQ(form->PageControl1->tabText(2), "Untitled2");
    EXPECT_EQ(image()->picture().image(), picture.copy(50, 40, 30, 60));

    // The scripted dialog answers with shot.bmp, which is written first, so Ctrl+O opens it
    // without a real dialog.
    ScriptedFileDialogs dialogs;
    dialogs.answer(appDir.file("shot.bmp"));
    ASSERT_TRUE(writeFile(appDir.file("shot.bmp"), encodeAs(picture, "BMP")));
    form->PageControlM->setCurrentIndex(0);
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(pages().pageCount(), 4);
    EXPECT_EQ(form->PageControl1->tabText(3), "shot.bmp");
    // A page opened from a file starts with AskToSave 0, where the crop had 1. The progress bar
    // must be hidden again once loading ends.
    EXPECT_EQ(image()->AskToSave, 0);
    EXPECT_FALSE(form->ProgressBar1->isVisible());
}

// Paste in the popup is enabled only when the clipboard holds an image: empty and text both
// disable it.
TEST_F(Commands, PopupPasteFollowsThePasteCommand) {
    showActive();
    QGuiApplication::clipboard()->clear();
    pages().NewImagePage();
    QMenu* popup = pages().PopupMenu1();
    QAction* paste = nullptr;
    for (QAction* a : popup->actions())
        if (a->text() == QLatin1String("&Paste")) paste = a;
    ASSERT_NE(paste, nullptr);
    // The enabled state is read while the popup is open, then the popup is hidden again.
    const auto shownState = [&] {
        popup->popup(form->mapToGlobal(QPoint(100, 100)));
        const bool enabled = paste->isEnabled();
        popup->hide();
        return enabled;
    };
    EXPECT_FALSE(shownState()) << "an empty clipboard";
    // The popup's Paste and the main window's EditPaste1 must agree.
    EXPECT_EQ(paste->isEnabled(), form->EditPaste1->isEnabled());
    QGuiApplication::clipboard()->setImage(solid(20, 20));
    EXPECT_TRUE(shownState());
    EXPECT_TRUE(form->EditPaste1->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    EXPECT_FALSE(shownState()) << "text is no picture";
}

// At 837x586 with twelve pages, the tab strip must sit on the right, wrap into at least two rows
// and keep each tab inside its own rect where a click selects it.
TEST_F(Commands, ADozenPagesKeepEveryTabReachableOnTheRight) {
    form->resize(837, 586);
    showActive();
    form->PageControlM->setCurrentIndex(1);
    for (int i = 0; i < 12; ++i) {
        pages().NewImagePage();
        // The icon index cycles 0 to 3 across the pages.
        pages().FillImagePage(solid(40, 30), i % 4);
    }
    // The wait lets the tab strip lay out its rows before their rects are read.
    QTest::qWait(100);
    auto* bar = qobject_cast<ColouredTabBar*>(form->PageControl1->tabBar());
    ASSERT_NE(bar, nullptr) << "a tab strip that lays its tabs out in rows";
    EXPECT_GT(bar->geometry().left(), form->PageControl1->width() / 2) << "tabs on the right side";
    EXPECT_GE(bar->currentLayout().rowCount, 2);
    for (int i = 0; i < 12; ++i) {
        const QRect r = bar->paintedTabRect(i);
        EXPECT_TRUE(bar->rect().contains(r)) << "tab " << i << " lies in sight";
        QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
        EXPECT_EQ(form->PageControl1->currentIndex(), i) << "tab " << i << " is reachable";
    }
}

// Checks the thumb length both as the style's metric and as the handle rect, computed from an
// option filled from the slider's own settings.
TEST_F(Commands, ZoomTrackBarThumbIsTenPixelsLong) {
    QSlider* slider = form->TrackBar1;
    EXPECT_EQ(slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider), 10);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    EXPECT_EQ(handle.width(), 10);
}
