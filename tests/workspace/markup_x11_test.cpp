// Edit mode driven with real keys and pointer through the X server on the main window, each check on
// the program's state or on the saved picture file: the view keeps its place when edit mode ends, the
// tool strip leaves the whole picture reachable, new marks are not left selected, saving keeps the
// marks editable, and a tool chosen through the accessibility interface is the one that draws.
#include "PatternImage.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "XInput.h"
#include "app/TFormMain.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PinWindow.h"
#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkDocument.h"
#include "workspace/annotate/MarkEditor.h"
#include "workspace/annotate/MarkToolStrip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace workspace::annotate;

namespace {

struct MarkupX11 : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<app::TFormMain> form;

    void SetUp() override {
        if (!xinput::available()) GTEST_SKIP() << "needs an X display and xdotool";
        form = std::make_unique<app::TFormMain>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControlM->setCurrentIndex(1);
    }
    void page(const QImage& picture) {
        form->pages().NewImagePage();
        form->pages().FillImagePage(picture, 0);
        QApplication::processEvents();
    }
    MarkEditor* editor() { return form->findChild<MarkEditor*>(QStringLiteral("MarkEditor")); }
    workspace::ImageView* image() { return form->pages().ActivePageImage(); }
    QScrollArea* scroll() { return form->pages().activePage()->scrollBox(); }
    MarkDocument* doc() { return MarkDocument::existing(image()); }
    int markCount() { return doc() ? int(doc()->marks().size()) : 0; }
    MarkCanvas* canvas() { return image()->findChild<MarkCanvas*>(); }
    MarkToolStrip* strip() { return form->pages().activePage()->findChild<MarkToolStrip*>(); }
    QPoint scrolled() {
        return {scroll()->horizontalScrollBar()->value(), scroll()->verticalScrollBar()->value()};
    }
    void enterWithKey() {
        xinput::key(QStringLiteral("ctrl+e"));
        ASSERT_TRUE(xinput::waitFor([&] { return editor()->isActive() && canvas() && strip(); }));
    }
    // A drag on the visible part of the picture, at `from` and `to` in the scroll box's viewport.
    void dragOnViewport(QPoint from, QPoint to) {
        const int before = markCount();
        QWidget* viewport = scroll()->viewport();
        xinput::drag(viewport, from, to);
        ASSERT_TRUE(xinput::waitFor([&] { return markCount() == before + 1; }));
    }
    QToolButton* stripButton(const char* name) { return strip()->findChild<QToolButton*>(name); }
};

// Every way out of edit mode leaves the page scrolled where the user was drawing.
TEST_F(MarkupX11, LeavingEditModeKeepsTheViewWhereItWas) {
    page(patternImage({2400, 1800}));
    const struct {
        const char* way;
        std::function<void(MarkupX11&)> leave;
    } ways[] = {
        {"Esc", [](MarkupX11&) { xinput::key(QStringLiteral("Escape")); }},
        {"완료", [](MarkupX11& t) { xinput::click(t.stripButton("markDone")); }},
        {"적용", [](MarkupX11& t) { xinput::click(t.stripButton("markApply")); }},
        {"Ctrl+E", [](MarkupX11&) { xinput::key(QStringLiteral("ctrl+e")); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        enterWithKey();
        scroll()->horizontalScrollBar()->setValue(700);
        scroll()->verticalScrollBar()->setValue(900);
        const QPoint at = scrolled();
        ASSERT_EQ(at, QPoint(700, 900));
        dragOnViewport({40, 40}, {140, 100});
        // The canvas has the keyboard focus after drawing, as it does for a user.
        ASSERT_TRUE(xinput::waitFor([&] { return canvas() && canvas()->hasFocus(); }));
        w.leave(*this);
        ASSERT_TRUE(xinput::waitFor([&] { return !editor()->isActive(); }));
        xinput::drain();
        EXPECT_EQ(scrolled(), at);
    }
}

// The strip stands beside the picture, never over it: a drag that starts in the top-left corner of the
// visible picture draws there.
TEST_F(MarkupX11, ToolStripLeavesEveryPartOfThePictureReachable) {
    page(patternImage({1200, 900}));
    enterWithKey();
    xinput::drain();
    QWidget* viewport = scroll()->viewport();
    const QRect stripOnScreen(strip()->mapToGlobal(QPoint()), strip()->size());
    const QRect viewOnScreen(viewport->mapToGlobal(QPoint()), viewport->size());
    EXPECT_FALSE(stripOnScreen.intersects(viewOnScreen));
    EXPECT_TRUE(strip()->isVisible());
    // The default window is as narrow as the strip gets: it wraps and keeps every button inside.
    for (QAbstractButton* b : strip()->findChildren<QAbstractButton*>())
        EXPECT_TRUE(strip()->rect().contains(b->geometry())) << b->objectName().toStdString();

    editor()->setTool(Tool::Rectangle);
    dragOnViewport({3, 3}, {80, 60});
    EXPECT_EQ(doc()->marks().last().box(), QRectF(3, 3, 77, 57));
}

// The colour chosen after drawing a mark is for the next mark; Alt+F5 writes both into the file and
// leaves them editable with their history (Ctrl+Z still takes the last one back).
TEST_F(MarkupX11, NewMarksAreNotSelectedAndSavingKeepsThemEditable) {
    ScriptedFileDialogs dialogs;
    QImage white(600, 400, QImage::Format_RGB32);
    white.fill(Qt::white);
    page(white);
    enterWithKey();
    editor()->setTool(Tool::Rectangle);
    MarkStyle style = editor()->style();
    style.colour = QColor(0xe0, 0x20, 0x20);
    style.width = 4;
    style.opacity = 100;
    style.filled = false;
    editor()->setStyle(style);

    dragOnViewport({20, 20}, {120, 100});
    EXPECT_EQ(canvas()->selectedMark(), nullptr);
    // The blue swatch from the colour menu, with the pointer. The menu runs its own event loop while it
    // is open, so the click into it comes from a timer inside that loop.
    QToolButton* colour = stripButton("markColour");
    QMenu* menu = colour->menu();
    QAction* blue = menu->actions().at(4);
    ASSERT_EQ(blue->text(), QStringLiteral("#1e64dc"));
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (!menu->isVisible() || menu->actionGeometry(blue).isEmpty()) return;
        picker.stop();
        xinput::click(menu, menu->actionGeometry(blue).center());
    });
    picker.start(20);
    xinput::click(colour);
    ASSERT_TRUE(xinput::waitFor([&] { return editor()->style().colour == QColor(0x1e64dc); }));
    EXPECT_FALSE(picker.isActive());
    dragOnViewport({200, 20}, {300, 100});

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("marked.png"));
    dialogs.answer(file);
    xinput::key(QStringLiteral("alt+F5"));
    ASSERT_TRUE(xinput::waitFor([&] { return QFileInfo::exists(file); }));
    const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), white.size());
    EXPECT_EQ(saved.pixel(20, 60), qRgb(0xe0, 0x20, 0x20)) << "the first mark kept its colour";
    EXPECT_EQ(saved.pixel(200, 60), qRgb(0x1e, 0x64, 0xdc));
    EXPECT_EQ(saved.pixel(160, 60), qRgb(255, 255, 255));

    EXPECT_TRUE(editor()->isActive());
    ASSERT_EQ(markCount(), 2);
    EXPECT_TRUE(doc()->canUndo());
    xinput::key(QStringLiteral("ctrl+z"));
    ASSERT_TRUE(xinput::waitFor([&] { return markCount() == 1; }));
    EXPECT_EQ(image()->picture().image().pixel(200, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image()->picture().image().pixel(20, 60), qRgb(0xe0, 0x20, 0x20));
}

// A screen reader works a tool button through its accessible action; the next drag uses that tool.
TEST_F(MarkupX11, AccessibleActionOfAToolButtonChoosesTheTool) {
    QImage white(500, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    page(white);
    enterWithKey();
    editor()->setTool(Tool::Pen);
    for (Tool tool : {Tool::Ellipse, Tool::Arrow}) {
        QAbstractButton* button = strip()->toolButton(tool);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        actions->doAction(actions->actionNames().first());
        ASSERT_TRUE(xinput::waitFor([&] { return button->isChecked(); }));
        EXPECT_EQ(editor()->tool(), tool);
        dragOnViewport({50, 50}, {150, 120});
        EXPECT_EQ(doc()->marks().last().kind, tool == Tool::Ellipse ? MarkKind::Ellipse : MarkKind::Arrow);
    }
}

// Ctrl+Shift+P pins the page above every window; the wheel zooms it, Esc closes it.
TEST_F(MarkupX11, PinnedPictureFloatsZoomsAndCloses) {
    page(patternImage({200, 120}));
    xinput::key(QStringLiteral("ctrl+shift+p"));
    workspace::PinWindow* pin = nullptr;
    ASSERT_TRUE(xinput::waitFor([&] {
        pin = QApplication::activeWindow() ? qobject_cast<workspace::PinWindow*>(QApplication::activeWindow())
                                           : nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<workspace::PinWindow*>(w); p && p->isVisible()) pin = p;
        return pin != nullptr;
    }));
    QPointer<workspace::PinWindow> alive(pin);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pin));
    // Where the window manager put it is where the pointer goes.
    ASSERT_TRUE(
        xinput::waitFor([&] { return pin->geometry().contains(QCursor::pos()) || pin->pos() != QPoint(); }));
    EXPECT_TRUE(pin->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pin->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(pin->size(), QSize(200, 120));
    EXPECT_EQ(pin->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(50, 40),
              patternImage({200, 120}).pixel(50, 40));
    xinput::moveTo(pin, {100, 60});
    ASSERT_TRUE(xinput::waitFor([&] { return pin->geometry().contains(QCursor::pos()); }));
    xinput::run({"click", "4"}); // wheel up
    ASSERT_TRUE(xinput::waitFor([&] { return pin->width() > 200; })) << pin->width();
    xinput::moveTo(pin, {20, 20});
    xinput::run({"mousedown", "1"});
    const QPoint before = pin->pos();
    xinput::moveTo(pin, {60, 50});
    xinput::run({"mouseup", "1"});
    ASSERT_TRUE(xinput::waitFor([&] { return pin->pos() != before; }));
    pin->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pin));
    xinput::key(QStringLiteral("Escape"));
    ASSERT_TRUE(xinput::waitFor([&] { return alive.isNull(); }));
}

} // namespace
