// The main window as the user meets it: layout, menus, keys, relays, mini mode and real captures.
#include "../capture/OverlayTestSupport.h"
#include "PatternImage.h"
#include "PatternProcess.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TCaptureRectForm.h"
#include "messaging/addressbook/TAddressBook.h"
#include "messaging/mms/TQuillsendForm.h"
#include "messaging/mms/TargetsTab.h"
#include "platform/Platform.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using app::TFormMain;

namespace {

// Every test gets a fresh temporary application directory and a newly built main window. appDir is
// declared before form, so it exists while the window is constructed and is destroyed after it.
struct MainWindow : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<TFormMain> form = std::make_unique<TFormMain>();

    // An ASSERT inside a void helper ends only the helper, not the calling test.
    void showActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Replaces every command with a recorder, so keys can be traced without running captures.
    QStringList& recordCommands() {
        // rebind only works on a command that is already bound, as the death test below shows.
        // This loop therefore relies on the constructor having bound every command. Each lambda
        // captures the command by value and appends its name to ran.
        for (int i = 0; i < app::kCommandCount; ++i) {
            const auto command = static_cast<app::Command>(i);
            form->commands.rebind(command, [this, command] { ran << app::commandName(command); });
        }
        return ran;
    }
    // Names of the commands run since the last clear, in the order they ran. Tests clear it before
    // each case so one key's effect is not counted against another.
    QStringList ran;
};

// Checks done() before the timeout, so a condition that is already true returns at once without
// processing any events. Otherwise it handles events in slices of at most 10 ms and gives up once
// more than timeoutMs has passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Separators become "-", so the position of each separator is compared along with the item texts.
QStringList menuCaptions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// The buttons sit in two rows of 80×21 at y = 5 and y = 29, with a step of 83 px. Sp17 is the
// seventh button of the second row, so it sits at x = 5 + 6·83 = 503, and Sp10 and Sp20 sit at 5 +
// 9·83 = 752.
TEST_F(MainWindow, LayoutFollowsTheCommandTable) {
    EXPECT_EQ(form->windowTitle(), "Pixora Ver6.07 ");
    EXPECT_EQ(form->ToolBar2->height(), 54);
    struct Place {
        const char* name;
        QRect geometry;
        const char* caption;
    };
    for (const Place& p :
         {Place{"Sp01", {5, 5, 80, 21}, "파일열기"}, Place{"Sp10", {752, 5, 80, 21}, "바로종료"},
          Place{"Sp11", {5, 29, 80, 21}, "전체캡쳐"}, Place{"Sp17", {503, 29, 80, 21}, "외부캡쳐"},
          Place{"Sp20", {752, 29, 80, 21}, "작업종료"}}) {
        QPushButton* b = form->button(p.name);
        ASSERT_NE(b, nullptr) << p.name;
        EXPECT_EQ(b->geometry(), p.geometry) << p.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(p.caption));
    }
    EXPECT_EQ(form->button("Sp04")->toolTip(), "@F5: 그림파일로 개별 저장");
    EXPECT_EQ(form->PageControlM->currentIndex(), 0);
    EXPECT_EQ(form->PageControlM->tabText(1), "캡쳐된 이미지");
    // isVisibleTo(form) is judged relative to the form, so it works even though the form is never
    // shown in this test.
    EXPECT_FALSE(form->ProgressBar1->isVisibleTo(form.get()));
}

// The launcher bars as drawn: a 39-px borderless name field, ":", the path field, all in the bar's
// colour with navy text.
TEST_F(MainWindow, LauncherBarsShowBorderlessFieldsInTheBarsColourWithNavyText) {
    showActive();
    // Every comparison masks to the low 24 bits, so alpha bytes never make two equal colours
    // differ.
    const QRgb bar = qRgb(193, 218, 249), navy = qRgb(0, 0, 128);
    const std::tuple<QWidget*, QLineEdit*, QLabel*, QLineEdit*> launcherSlots[] = {
        {form->GrBar1, form->GrName1, form->Label1, form->GrGyungro1},
        {form->GrBar2, form->GrName2, form->Label2, form->GrGyungro2}};
    for (const auto& [barWidget, name, colon, path] : launcherSlots) {
        SCOPED_TRACE(name->objectName().toStdString());
        EXPECT_EQ(name->width(), 39);
        EXPECT_EQ(colon->text(), ":");
        // Each field's right edge must lie left of the next one's left edge: name, then colon,
        // then path, with no overlap.
        EXPECT_LT(name->geometry().right(), colon->geometry().left());
        EXPECT_LT(colon->geometry().right(), path->geometry().left());
        // The text gives the grabbed images glyph pixels to count.
        name->setText(QStringLiteral("WWW"));
        path->setText(QStringLiteral("/usr/bin/WWW"));
        for (QLineEdit* edit : std::initializer_list<QLineEdit*>{name, path}) {
            // Converted to RGB32 so pixel() returns values that compare directly with qRgb
            // colours.
            const QImage look = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int barPixels = 0, navyPixels = 0, otherDark = 0;
            for (int y = 0; y < look.height(); ++y)
                for (int x = 0; x < look.width(); ++x) {
                    const QRgb p = look.pixel(x, y) & 0xffffff;
                    barPixels += p == (bar & 0xffffff);
                    navyPixels += p == (navy & 0xffffff);
                    // A pixel counts as dark non-navy when its grey is under 100 and its blue is
                    // not 40 above its red. Navy (0,0,128) has grey 20 but blue 128 ≥ 0+40, so it
                    // is not counted. Black (0,0,0) has blue 0 < 40, so it is.
                    otherDark += qGray(p) < 100 && qBlue(p) < qRed(p) + 40; // black, not navy
                }
            EXPECT_EQ(look.pixel(0, 0) & 0xffffff, bar & 0xffffff)
                << "no border: the corner is the bar's colour";
            EXPECT_EQ(look.pixel(look.width() - 1, look.height() - 1) & 0xffffff, bar & 0xffffff);
            // More than half of the field's pixels must be exactly the bar colour, which rules out
            // a differently coloured field background.
            EXPECT_GT(barPixels, look.width() * look.height() / 2);
            EXPECT_GT(navyPixels, 5) << "navy text";
            EXPECT_EQ(otherDark, 0) << "no black text or frame";
        }
        const QImage barLook = barWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Samples row 1 of the bar at the colon's centre x, checking that the bar itself carries
        // the same colour there.
        EXPECT_EQ(barLook.pixel(colon->geometry().center().x(), 1) & 0xffffff, bar & 0xffffff);
    }
}

TEST_F(MainWindow, MenusHoldEveryItemInOrder) {
    // Only menus 0, 1, 4 and 5 have their captions compared; the options and favourites menus are
    // checked elsewhere.
    const QList<QAction*> menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    QStringList titles;
    for (QAction* m : menus)
        titles << m->text();
    EXPECT_EQ(titles,
              (QStringList{"파일관리", "캡쳐하기", "환경설정", "즐겨찾기", "PixoraVer6.07", "마크업"}));
    EXPECT_EQ(menuCaptions(menus[0]->menu()),
              (QStringList{"그림파일 열기", "개별 창 닫기", "모든 창 닫기", "그림파일로 개별 저장", "-",
                           "클립보드로 복사", "클립보드 가져오기"}));
    EXPECT_EQ(
        menuCaptions(menus[1]->menu()),
        (QStringList{"윈도우의 화면 전체", "영역을 지정하여", "활성화된 개별 윈도우", "윈도우를 클릭하여",
                     "-", "익스플로러 도큐먼트", "Html 파일 불러내어", "외부에서 핫키로 캡쳐", "-",
                     "캡쳐 영역 다시 캡쳐", "-", "스크롤캡쳐", "화면 녹화 (시작/중지)", "-", "텍스트 추출",
                     "영역의 텍스트를 클립보드로", "캡쳐 기록"}));
    EXPECT_EQ(menuCaptions(menus[4]->menu()),
              (QStringList{"Veltrane 안내", "-", "Pixora 사용안내", "Pixora 기능소개", "-", "바로 종료",
                           "작업 종료"}));
    EXPECT_EQ(menuCaptions(menus[5]->menu()),
              (QStringList{"편집하기", "-", "선택", "펜", "직선", "화살표", "사각형", "타원", "형광펜",
                           "글자", "번호", "모자이크", "흐리게", "스포이트", "자르기", "-", "화면에 고정"}));
    EXPECT_TRUE(form->OptionsMinimize1->isChecked());
    EXPECT_FALSE(form->OptionsAutomatic1->isChecked());
    // Compared exactly, so the double space in the caption is part of what is expected.
    EXPECT_EQ(form->OptionsAutomatic1->text(), "최소화되지 않고  바로");
}

TEST_F(MainWindow, EveryMenuItemCarriesItsOwnSmallPicture) {
    // Holds one hash of the raw pixel bytes per item. Two identical pictures collapse into one
    // entry, which makes the final count fall short.
    QSet<qint64> pictures;
    int items = 0;
    for (QAction* m : form->menuBar()->actions()) {
        if (m->text() == QLatin1String("즐겨찾기")) continue; // filled with the user's favourites
        for (QAction* item : m->menu()->actions()) {
            if (item->isSeparator()) continue;
            ++items;
            // Each icon, asked for at 16×16, must come back at exactly that size.
            const QImage picture = item->icon().pixmap(16, 16).toImage();
            EXPECT_EQ(picture.size(), QSize(16, 16)) << item->text().toStdString();
            pictures.insert(
                qHash(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())));
        }
    }
    // Of the 30, the file, capture and help menus listed above hold 6, 13 and 5 items once
    // separators are removed. That leaves 6 for the options menu.
    EXPECT_EQ(items, 30 + 15); // the mark-up menu: edit mode, thirteen tools, pinning
    EXPECT_EQ(pictures.size(), items) << "each item has a picture of its own";
}

// Menu items with a picture show their check: checked and unchecked draw differently.
TEST_F(MainWindow, CheckedMenuItemsWithAPictureShowTheirCheck) {
    showActive();
    // findChild matches by object name, so this finds the options menu only if its object name
    // equals its title.
    QMenu* options = form->menuBar()->findChild<QMenu*>(app::menuTitle(app::Menu::Options));
    ASSERT_NE(options, nullptr);
    // The menu is popped up so that actionGeometry and grab reflect the drawn rows.
    options->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    for (const char* name : {"OptionsMinimize1Execute", "N21Click"}) {
        SCOPED_TRACE(name);
        // menuItems is keyed by handler name; both items must be checkable and carry an icon for
        // the comparison to mean anything.
        QAction* item = form->menuItems.value(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isCheckable());
        ASSERT_FALSE(item->icon().isNull());
        const QRect row = options->actionGeometry(item);
        // The option's state is saved and restored, so toggling it for the pictures leaves the
        // window's settings as they were.
        const bool was = item->isChecked();
        item->setChecked(true);
        const QImage checked = options->grab(row).toImage();
        item->setChecked(false);
        const QImage unchecked = options->grab(row).toImage();
        item->setChecked(was);
        EXPECT_NE(checked, unchecked);
    }
    options->hide();
}

TEST_F(MainWindow, EveryCommandIsBoundOnce) {
    // Binding a command twice stops the program, so constructing the window proves "once"; this
    // proves "at least once" for every command that a button, menu item or key can reach.
    for (int i = 0; i < app::kCommandCount; ++i)
        EXPECT_TRUE(form->commands.isBound(static_cast<app::Command>(i)))
            << app::commandName(static_cast<app::Command>(i)).toStdString();
}

// Each EXPECT_DEATH runs its statement in a child process and matches the text against what it
// prints. Here only Sp01 is bound on a fresh handler set, so Sp02 has no handler and Sp03 was
// never bound.
TEST(CommandHandlersDeathTest, DoubleBindingAndUnboundRunsAreLoud) {
    app::CommandHandlers handlers;
    handlers.bind(app::Command::Sp01, [] {});
    EXPECT_DEATH(handlers.bind(app::Command::Sp01, [] {}), "Sp01 is bound twice");
    EXPECT_DEATH(handlers.run(app::Command::Sp02), "Sp02 has no handler");
    EXPECT_DEATH(handlers.rebind(app::Command::Sp03, [] {}), "Sp03 was never bound");
}

// Enter and Leave are sent straight to the button, so the hover text is tested without moving the
// pointer. Leave must clear panel 0 back to empty.
TEST_F(MainWindow, HoveringAButtonShowsItsStatusText) {
    showActive();
    QPushButton* b = form->button("Sp13");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(b, &enter);
    EXPECT_EQ(form->StatusBar1->panelText(0), "현재 활성화된 개별 윈도우 캡쳐");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(form->StatusBar1->panelText(0), "");
}

TEST_F(MainWindow, HoveringAMenuItemOrCheckBoxShowsItsStatusTextInTheFirstPanelOnly) {
    showActive();
    QMenu* menu = form->menuBar()->actions()[1]->menu();
    // Making the capture menu's title active opens that menu; the test waits until it is exposed
    // before hovering.
    form->menuBar()->setActiveAction(form->menuBar()->actions()[1]);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* desktop = menu->actions()[0];
    QTest::mouseMove(menu, menu->actionGeometry(desktop).center());
    // Highlighting follows from the mouse-move events, so the test waits for the item to become
    // active instead of checking at once.
    EXPECT_TRUE(waitUntil([&] { return menu->activeAction() == desktop; }));
    EXPECT_EQ(form->StatusBar1->panelText(0), "윈도우 화면 전체 캡쳐");
    // An empty current message shows that the text went into panel 0 rather than into a status
    // message.
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty()) << "no status message covers the panels";
    menu->hide();
    form->menuBar()->setActiveAction(nullptr);

    form->PageControlM->setCurrentIndex(0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form->CheckText1, &enter);
    EXPECT_EQ(form->StatusBar1->panelText(0), "첵크되면 텍스트 캡춰시 텍스트 안 나타남");
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());
}

TEST_F(MainWindow, KeysRunTheirCommands) {
    showActive();
    // Every key then lands in ran instead of running a real capture or dialog.
    recordCommands();
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* command;
    };
    // Alt+F5 is not listed; it reaches Sp04, whose real relay is covered in
    // SaveKeyDoesNothingWithoutPages.
    const KeyCase cases[] = {
        {Qt::Key_F2, Qt::NoModifier, "Sp11"},
        {Qt::Key_F3, Qt::NoModifier, "Sp12"},
        {Qt::Key_F4, Qt::NoModifier, "Sp13"},
        {Qt::Key_F5, Qt::NoModifier, "Sp14"},
        {Qt::Key_F6, Qt::NoModifier, "Sp15"},
        {Qt::Key_F7, Qt::NoModifier, "Sp16"},
        {Qt::Key_F8, Qt::NoModifier, "Sp17"},
        {Qt::Key_F9, Qt::NoModifier, "Sp18"},
        {Qt::Key_F10, Qt::NoModifier, "Sp19"},
        {Qt::Key_F11, Qt::NoModifier, "Sp20"},
        {Qt::Key_F5, Qt::ControlModifier, "Sp14"}, // no menu item claims Ctrl+F5
        {Qt::Key_F2, Qt::AltModifier, "Sp01"},
        {Qt::Key_F3, Qt::AltModifier, "Sp02"},
        {Qt::Key_F4, Qt::AltModifier, "Sp03"}, // closes the pages, not the window
        {Qt::Key_F6, Qt::AltModifier, "Sp05"},
        {Qt::Key_F7, Qt::AltModifier, "Sp06"},
        {Qt::Key_F8, Qt::AltModifier, "Sp07"},
        {Qt::Key_F9, Qt::AltModifier, "Sp08"},
        {Qt::Key_F10, Qt::AltModifier, "Sp09"},
        {Qt::Key_F11, Qt::AltModifier, "Sp10"},
        {Qt::Key_F2, Qt::ShiftModifier, "OptionsMinimize1Execute"},
        {Qt::Key_F3, Qt::ShiftModifier, "OptionsAutomatic1Execute"},
        {Qt::Key_F4, Qt::ShiftModifier, "OptionsDelay1Execute"},
        {Qt::Key_F1, Qt::AltModifier, "FilePrintSetup1Execute"},
        {Qt::Key_F1, Qt::ControlModifier, "HelpAboutItemClick"},
        {Qt::Key_F2, Qt::ControlModifier, "Button4Click"},
        {Qt::Key_F3, Qt::ControlModifier, "N11Click"},
    };
    for (const KeyCase& c : cases) {
        ran.clear();
        // The click goes to the QWindow, as a real key would, so both menu shortcuts and the
        // window's own key handling get their chance at it.
        QTest::keyClick(form->windowHandle(), c.key, c.mods);
        // The expected value is a list of exactly one name, so a key that ran no handler, or two,
        // fails.
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(c.command)}) << c.command;
    }
}

TEST_F(MainWindow, FunctionKeysWorkWhileATextFieldHasTheFocus) {
    showActive();
    recordCommands();
    // A focused line edit takes ordinary keys; F10 must still reach Sp19.
    form->GrName1->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_F10);
    EXPECT_EQ(ran, QStringList{"Sp19"});
}

TEST_F(MainWindow, SaveKeyDoesNothingWithoutPages) {
    showActive();
    // Only the save itself is recorded: the key goes through the real Sp04 relay, which checks the action.
    form->commands.rebind(app::Command::FileSaveAs1Execute, [this] { ran << "FileSaveAs1Execute"; });
    // With no pages the relay stops before the save. After NewImagePage, the same key reaches
    // FileSaveAs1Execute exactly once.
    QTest::keyClick(form->windowHandle(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_TRUE(ran.isEmpty());
    form->pages().NewImagePage();
    QTest::keyClick(form->windowHandle(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(ran, QStringList{"FileSaveAs1Execute"});
}

TEST_F(MainWindow, ButtonsBringTheImagesTabForward) {
    form->commands.rebind(app::Command::FileOpen1Execute, {});
    // Message boxes take their answers from this queue and record their texts. The one Ok answers
    // the "no captured image" box raised by Sp05.
    ScriptedMessages messages;
    messages.answer(core::Answer::Ok);
    form->button("Sp05")->click();
    EXPECT_EQ(messages.texts(), QStringList{"앗! 캡쳐된 이미지가 없습니다..!"});
    EXPECT_EQ(form->PageControlM->currentIndex(), 0) << "the copy button stays without pages";
    // The music window opens modally; close it as soon as its loop runs.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    form->button("Sp08")->click();
    EXPECT_EQ(form->PageControlM->currentIndex(), 0);
    form->button("Sp02")->click();
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);
}

TEST_F(MainWindow, MiniModeKeepsOnlyTheButtonsAndComesBack) {
    showActive();
    // The full size is kept so that leaving mini mode can be checked to restore it exactly.
    const QSize full = form->size();
    QTest::keyClick(form->windowHandle(), Qt::Key_F10);
    // Short waits let the hides and the resize be processed before the checks.
    QTest::qWait(50);
    EXPECT_EQ(form->MiniMode, 1);
    EXPECT_EQ(form->button("Sp19")->text(), "전체모드");
    EXPECT_FALSE(form->StatusBar1->isVisible());
    EXPECT_FALSE(form->GrBar1->isVisible());
    // In mini mode the height may be at most the menu bar plus the 54-px toolbar plus 4 px of
    // slack; the width stays unchanged.
    EXPECT_LE(form->height(), form->menuBar()->height() + 54 + 4);
    EXPECT_EQ(form->width(), full.width());
    QTest::keyClick(form->windowHandle(), Qt::Key_F10);
    QTest::qWait(50);
    EXPECT_EQ(form->MiniMode, 0);
    EXPECT_EQ(form->size(), full);
    EXPECT_TRUE(form->StatusBar1->isVisible());
    EXPECT_EQ(form->button("Sp19")->text(), "미니모드");
}

namespace {
// Counts pixels whose RGB equals colour inside area, clipped to the image, with the right and
// bottom edges included. An area wholly outside the image counts 0.
int countColour(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}
} // namespace

// A key held down through the X server (which repeats it) runs its command once per press, whether a
// menu shortcut or the window's own key handler takes it.
TEST_F(MainWindow, AHeldKeyRunsItsCommandOncePerPress) {
    // The test drives the real X server through xdotool, so it is skipped on any other platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    showActive();
    recordCommands();
    // The server repeats a held key as release and press pairs: more than one release tells it did.
    int releases = 0;
    // Releases of Shift, Control and Alt are not counted, so for "alt+F9" only the F9 releases
    // count as repeats.
    struct ReleaseCounter : QObject {
        int* count;
        explicit ReleaseCounter(int* c)
            : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyRelease) return false;
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) ++*count;
            return false;
        }
    } counter(&releases);
    // The filter sits on the QWindow and always returns false, so it only counts; every event
    // still reaches the window.
    form->windowHandle()->installEventFilter(&counter);
    struct HeldKey {
        const char* keys;
        const char* command;
    };
    const HeldKey cases[] = {
        {"F2", "Sp11"},
        {"F7", "Sp16"},
        {"F10", "Sp19"},
        {"alt+F9", "Sp08"},
        {"ctrl+o", "FileOpen1Execute"},
        {"shift+F4", "OptionsDelay1Execute"},
    };
    for (const HeldKey& c : cases) {
        ran.clear();
        releases = 0;
        // The key is held for 1.2 s, time for the server to repeat it, before it is let go.
        xdotool({"keydown", c.keys});
        settle(1200);
        xdotool({"keyup", c.keys});
        settle(150);
        // Requiring more than one release proves repeats really arrived. A single entry in ran
        // then shows the repeats were ignored, not absent.
        EXPECT_GT(releases, 1) << c.keys << ": the server did not repeat the held key";
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(c.command)}) << c.keys;
    }
}

TEST_F(MainWindow, F2CapturesTheScreenWithoutTheProgram) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    showActive();
    // Delay 0 makes the capture finish within the key handling, so the page count is checked
    // straight after the click.
    form->ASGScreenCapture1().Delay = 0;
    QTest::keyClick(form->windowHandle(), Qt::Key_F2);
    ASSERT_EQ(form->pages().pageCount(), 1);
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);
    EXPECT_EQ(form->PageControl1->tabText(0), "Image0");
    const QImage picture = form->pages().ActivePageImage()->picture().image();
    // The toolbar's screen rectangle is used as an area of the screen picture. With minimising on,
    // no pixel of the toolbar colour (179,209,255) may appear there.
    const QRect toolbar(form->ToolBar2->mapToGlobal(QPoint(0, 0)), form->ToolBar2->size());
    EXPECT_EQ(countColour(picture, toolbar, qRgb(179, 209, 255)), 0);
    EXPECT_TRUE(form->isVisible());

    // With minimising off the program's own window is in the picture.
    form->OptionsMinimize1->trigger();
    EXPECT_FALSE(form->ASGScreenCapture1().Minimize);
    // The 200 ms wait lets the option change settle before the button capture.
    QTest::qWait(200);
    form->button("Sp11")->click();
    ASSERT_EQ(form->pages().pageCount(), 2);
    const QImage withUs = form->pages().ActivePageImage()->picture().image();
    // The toolbar colour must fill more than ten full toolbar rows of pixels once the window is
    // left in the picture.
    EXPECT_GT(countColour(withUs, toolbar, qRgb(179, 209, 255)), toolbar.width() * 10);
}

TEST_F(MainWindow, F4WithoutMinimisingCapturesTheMainWindowWithItsFrame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    showActive();
    form->ASGScreenCapture1().Delay = 0;
    // Minimising is turned off, so the active window at F4 is the main window itself.
    form->OptionsMinimize1->trigger();
    QTest::qWait(200);
    QTest::keyClick(form->windowHandle(), Qt::Key_F4);
    ASSERT_EQ(form->pages().pageCount(), 1);
    // PageIcon marks the kind of capture: 1 for the window here, 2 for an area and 3 for a picked
    // window in the next test.
    EXPECT_EQ(form->pages().activePage()->PageIcon, 1);
    const QImage picture = form->pages().ActivePageImage()->picture().image();
    // The picture matches the frame size, so the title bar and borders are included. The toolbar
    // position is therefore taken relative to the frame's top-left corner.
    EXPECT_EQ(picture.size(), form->frameGeometry().size());
    const QPoint toolbar = form->ToolBar2->mapToGlobal(QPoint(0, 0)) - form->frameGeometry().topLeft();
    EXPECT_GT(countColour(picture, QRect(toolbar, form->ToolBar2->size()), qRgb(179, 209, 255)), 1000);
}

// The area and picked-window captures started with the real keys on the real window, with the
// options as the program starts (minimising on, 500 ms). Near the screen's edge the window steps
// aside for the capture and then stands exactly where it stood, however often this happens.
TEST_F(MainWindow, F3AndF5NearTheEdgeCaptureWithTheDefaultOptionsAndPutTheWindowBack) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    // The pattern window covers x 150..449 and y 120..319 on screen.
    PatternProcess pattern(QRect(150, 120, 300, 200));
    ASSERT_TRUE(pattern.ready());
    showActive();
    EXPECT_TRUE(form->ASGScreenCapture1().Minimize);
    EXPECT_EQ(form->ASGScreenCapture1().Delay, 500);
    // The window is moved to x = 1600 to put it near the screen's edge. The test waits until the
    // frame really stands there before recording where it is.
    form->move(1600, 250);
    ASSERT_TRUE(waitUntil([&] { return form->frameGeometry().topLeft() == QPoint(1600, 250); }));
    settle(200);
    const QRect frame = form->frameGeometry();
    // The server's own idea of the frame is kept too, so putBack checks both Qt's geometry and the
    // window system's.
    const std::optional<QRect> realFrame = platform::windowSystem().activeWindowFrame();
    ASSERT_TRUE(realFrame.has_value());
    const auto putBack = [&](const char* key) {
        EXPECT_TRUE(waitUntil([&] { return form->isActiveWindow(); })) << key;
        settle(300);
        EXPECT_EQ(form->frameGeometry(), frame) << key;
        EXPECT_EQ(platform::windowSystem().activeWindowFrame(), realFrame)
            << key << ": where the server has it";
    };

    // Each round adds two pages, so round 0 waits for 1 and then 2 pages, and round 1 waits for 3
    // and then 4.
    for (int round = 0; round < 2; ++round) {
        // whenShown runs the drag once the rectangle form appears. The drag goes from (100,100) to
        // (300,250), giving a 200×150 picture.
        whenShown<capture::TCaptureRectForm>([](capture::TCaptureRectForm*) {
            settle(100);
            xdotool({"mousemove", "100", "100", "mousedown", "1", "mousemove", "200", "180", "mousemove",
                     "300", "250", "mouseup", "1"});
        });
        xdotool({"key", "F3"});
        ASSERT_TRUE(waitUntil([&] { return form->pages().pageCount() == 2 * round + 1; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
        const QImage picture =
            form->pages().ActivePageImage()->picture().image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(form->pages().activePage()->PageIcon, 2);
        ASSERT_EQ(picture.size(), QSize(200, 150));
        // The pattern's corner (150,120) falls at (50,20) in the picture, which starts at
        // (100,100). The picture covers pattern columns 0..149 (up to x 300) and rows 0..129 (up
        // to y 250).
        EXPECT_EQ(picture.copy(50, 20, 150, 130), patternImage({300, 200}).copy(0, 0, 150, 130))
            << "the dragged part of the pattern window";
        putBack("F3");

        // The pick: the click goes in once the program has been hidden and the delay has passed.
        QElapsedTimer hiddenFor;
        std::unique_ptr<Background> click;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (form->isVisible()) return;
            if (!hiddenFor.isValid()) hiddenFor.start();
            // The click waits until the window has been hidden for 700 ms, beyond the 500 ms
            // delay. Once click is set, no second click starts.
            if (hiddenFor.elapsed() < 700 || click) return;
            // The point (300,220) lies inside the pattern window, so the picked picture must equal
            // the whole 300×200 pattern.
            click = std::make_unique<Background>(QStringLiteral("xdotool mousemove 300 220 click 1"));
            poll.stop();
        });
        poll.start();
        xdotool({"key", "F5"});
        ASSERT_TRUE(waitUntil([&] { return form->pages().pageCount() == 2 * round + 2; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
        EXPECT_EQ(form->pages().activePage()->PageIcon, 3);
        EXPECT_EQ(form->pages().ActivePageImage()->picture().image().convertToFormat(QImage::Format_RGB32),
                  patternImage({300, 200}));
        putBack("F5");
    }
}

// The address book's tables are open exactly while its tab is the active one; rows typed into the grid
// are stored when the tab is left.
TEST_F(MainWindow, AddressTabOpensItsTablesOnEntryAndStoresTypedRowsWhenLeft) {
    messaging::addressbook::TAddressBook* book = form->addressBook;
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->tablesOpen());
    // Tab index 2 is the address book; entering it opens the tables and the database.
    form->PageControlM->setCurrentIndex(2);
    ASSERT_TRUE(book->tablesOpen());
    EXPECT_TRUE(form->database().isOpen());
    EXPECT_EQ(book->Total1->text(), QStringLiteral("총자료수: 0"));
    book->Button11Click();
    ASSERT_TRUE(book->insertRow());
    // Column 1 takes the name. The row is only in the model until the tab is left.
    book->model()->setData(book->model()->index(0, 1), QStringLiteral("홍길동"));
    form->PageControlM->setCurrentIndex(1);
    EXPECT_FALSE(book->tablesOpen());
    EXPECT_FALSE(form->database().isOpen());
    form->PageControlM->setCurrentIndex(2);
    // The total of 1 after coming back shows the typed row was stored when the tab was left.
    EXPECT_EQ(book->Total1->text(), QStringLiteral("총자료수: 1"));
    EXPECT_FALSE(book->dataEntryMode()) << "entering the tab starts in selection mode";
}

// "전체발송" fills the targets and opens the MMS window modally over the main window, with the log line
// of the fill; the window is made once and keeps its log.
TEST_F(MainWindow, SendButtonsOpenTheMmsWindowWithTheTargets) {
    form->PageControlM->setCurrentIndex(2);
    messaging::addressbook::TAddressBook* book = form->addressBook;
    book->Button11Click();
    ASSERT_TRUE(book->insertRow());
    book->model()->setData(book->model()->index(0, 1), QStringLiteral("홍길동"));
    // Column 2 takes the phone number; the later buttons work on this one filled row.
    book->model()->setData(book->model()->index(0, 2), QStringLiteral("010-1234-5678"));
    book->Button13Click();
    book->Button12Click();

    QStringList seen;
    // After 300 ms, records the active modal MMS window's log and target total, then closes it. If
    // no such window is active, nothing is recorded, so the size of seen tells how often the
    // window opened.
    auto closeWhenShown = [&] {
        QTimer::singleShot(300, [&] {
            auto* mms = qobject_cast<messaging::mms::TQuillsendForm*>(QApplication::activeModalWidget());
            if (!mms) return;
            seen << mms->mmResultLog->toPlainText() << mms->Targets->Total->text();
            mms->btnClose->click();
        });
    };
    closeWhenShown();
    book->Button17Click();
    closeWhenShown();
    book->Button15Click();
    // Each opening adds two entries, so 4 means both buttons opened the window.
    ASSERT_EQ(seen.size(), 4) << "the window opened twice";
    EXPECT_EQ(seen[0], QStringLiteral("★ 발송대상 총자료수: 1 "));
    EXPECT_EQ(seen[1], QStringLiteral("총자료수: 1 "));
    // The third entry still holds the first opening's line with a new line after it, so the second
    // opening reused the same window; the child count confirms there is one.
    EXPECT_EQ(seen[2], QStringLiteral("★ 발송대상 총자료수: 1 \n★ 현재 발송대상 총자료수: 1 "));
    EXPECT_EQ(form->findChildren<messaging::mms::TQuillsendForm*>().size(), 1);
}
