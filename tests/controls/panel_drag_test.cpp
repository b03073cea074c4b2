// Dragging a dialog by its gradient panel, and what the title strip does with the mouse.
#include "controls/DragFrameOverlay.h"
#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Polls the condition every 10 ms while events are processed, returning false once timeoutMs has
// passed. It is used where a result arrives only after further event processing.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}

// Only top-level overlays are counted. A panel moving itself puts its overlay on its parent
// instead, which this list does not find.
QList<DragFrameOverlay*> visibleScreenFrames() {
    QList<DragFrameOverlay*> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<DragFrameOverlay*>(w); frame && frame->isVisible())
            frames.append(frame);
    return frames;
}

// Counts the moves, hides and shows a window goes through.
class WindowEvents : public QObject {
public:
    int moves = 0, hides = 0, shows = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        moves += e->type() == QEvent::Move;
        hides += e->type() == QEvent::Hide;
        shows += e->type() == QEvent::Show;
        return false;
    }
};

// A borderless dialog dressed like the program's small dialogs: a gradient panel filling it, a title strip
// with a label on the panel.
class DialogDrag : public ::testing::Test {
protected:
    // The panel fills the dialog and, with mwParent, drags the dialog. Equal begin and end colours
    // give it a uniform background. start is read after exposure and a short wait, so it holds the
    // position the window actually got.
    void SetUp() override {
        dialog = new QDialog(nullptr, Qt::FramelessWindowHint);
        dialog->resize(274, 102);
        panel = new TKPanelMvGrad(dialog);
        panel->setGeometry(dialog->rect());
        panel->setMoveWho(mwParent);
        panel->setBeginColor(QColor(172, 205, 255));
        panel->setEndColor(QColor(172, 205, 255));
        panel->setGradientStyle(gsRectangle);
        strip = new TGradPan(panel);
        strip->setGeometry(11, 5, 252, 19);
        strip->setBackGroundEffect(bdDown);
        title = new QLabel(QString::fromUtf8("캡쳐 시점 지정"), strip);
        title->move(8, 2);
        dialog->move(300, 200);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(50);
        start = dialog->pos();
    }
    void TearDown() override { delete dialog; }

    QDialog* dialog = nullptr;
    TKPanelMvGrad* panel = nullptr;
    TGradPan* strip = nullptr;
    QLabel* title = nullptr;
    QPoint start;
};

} // namespace

TEST_F(DialogDrag, DialogMovesOnlyOnReleaseToWhereTheFrameWas) {
    const QRect startFrame = dialog->frameGeometry();
    // The press opens one screen frame over the dialog's frame geometry. Moving by (30, 20) shifts
    // only that frame, and the release moves the dialog by the same (30, 20) and hides the frame.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(150, 60));
    ASSERT_TRUE(panel->isDragging());
    ASSERT_EQ(visibleScreenFrames().size(), 1);
    EXPECT_EQ(visibleScreenFrames().first()->frame(), startFrame);

    QTest::mouseMove(panel, QPoint(180, 80));
    EXPECT_EQ(panel->dragFrame(), startFrame.translated(30, 20));
    ASSERT_EQ(visibleScreenFrames().size(), 1);
    EXPECT_EQ(visibleScreenFrames().first()->frame(), startFrame.translated(30, 20));
    QTest::qWait(50);
    EXPECT_EQ(dialog->pos(), start); // nothing moves while the button is held

    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(180, 80));
    EXPECT_FALSE(panel->isDragging());
    EXPECT_TRUE(waitFor([&] { return dialog->pos() == start + QPoint(30, 20); }))
        << dialog->pos().x() << "," << dialog->pos().y();
    EXPECT_TRUE(waitFor([] { return visibleScreenFrames().isEmpty(); }));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogDrag, ClickWithoutMovementLeavesTheDialogAlone) {
    WindowEvents events;
    // The filter counts on the dialog itself: a press and release at one point must cause no Move,
    // Hide or Show and leave no frame.
    dialog->installEventFilter(&events);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::qWait(100);
    EXPECT_EQ(dialog->pos(), start);
    EXPECT_EQ(events.moves, 0);
    EXPECT_EQ(events.hides, 0); // no flicker
    EXPECT_EQ(events.shows, 0);
    EXPECT_TRUE(visibleScreenFrames().isEmpty());
}

TEST_F(DialogDrag, OnlyTheLeftButtonDragsAndOnlyWhenMoveWhoIsSet) {
    // The right button never starts a drag, and with mwNone the left button does not either.
    QTest::mousePress(panel, Qt::RightButton, {}, QPoint(100, 50));
    EXPECT_FALSE(panel->isDragging());
    QTest::mouseRelease(panel, Qt::RightButton, {}, QPoint(100, 50));

    panel->setMoveWho(mwNone);
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_FALSE(panel->isDragging());
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(120, 60));
    QTest::qWait(50);
    EXPECT_EQ(dialog->pos(), start);
}

TEST_F(DialogDrag, PressingTheTitleStripDoesNotDragTheDialog) {
    // Presses on the strip or its label stay with them. A strip not set moveable neither drags the
    // dialog nor moves itself.
    for (QWidget* target : {static_cast<QWidget*>(strip), static_cast<QWidget*>(title)}) {
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(panel->isDragging());
        QTest::mouseMove(target, QPoint(40, 30));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(40, 30));
        QTest::qWait(50);
        EXPECT_EQ(dialog->pos(), start);
        EXPECT_EQ(strip->pos(), QPoint(11, 5));
    }
}

TEST_F(DialogDrag, MoveableStripIsDraggedAndSizedInsideItsParent) {
    // Once moveable, a caption drag of (10, 5) moves the strip from (11, 5) to (21, 10). A press
    // at x 250, in the right edge zone of the 252-wide strip, dragged by +8 widens it to 260. The
    // panel underneath never starts its own drag.
    strip->setMoveable(true);
    int moves = 0;
    QObject::connect(strip, &TGradPan::OnPanelMove, [&](TGradPan* sender) {
        EXPECT_EQ(sender, strip);
        ++moves;
    });
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(126, 9)); // caption
    QTest::mouseMove(strip, QPoint(136, 14));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(136, 14));
    EXPECT_EQ(strip->geometry(), QRect(21, 10, 252, 19));
    EXPECT_GE(moves, 1);
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(dialog->pos(), start);

    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(250, 9)); // right edge
    QTest::mouseMove(strip, QPoint(258, 9));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(258, 9));
    EXPECT_EQ(strip->geometry(), QRect(21, 10, 260, 19));
}

TEST(PanelDragSelf, ControlMovesInsideItsParentOnRelease) {
    QWidget parent;
    parent.resize(300, 200);
    auto* panel = new TKPanelMvGrad(&parent);
    panel->setGeometry(20, 20, 100, 50);
    panel->setMoveWho(mwSelf);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // With mwSelf the panel stays at (20, 20) while the button is held. Its frame shows the target
    // (20 + 15, 20 + 10) = (35, 30) as a child of the parent, and the release moves the panel
    // there.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(panel, QPoint(25, 20));
    EXPECT_EQ(panel->pos(), QPoint(20, 20));
    EXPECT_EQ(panel->dragFrame(), QRect(35, 30, 100, 50));
    // The frame of a control is drawn on its parent, not on the screen.
    EXPECT_TRUE(visibleScreenFrames().isEmpty());
    const QList<DragFrameOverlay*> onParent = parent.findChildren<DragFrameOverlay*>();
    ASSERT_EQ(onParent.size(), 1);
    EXPECT_EQ(onParent.first()->geometry(), QRect(35, 30, 100, 50));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(25, 20));
    EXPECT_EQ(panel->pos(), QPoint(35, 30));
}

// The same drag with real pointer input through the X server, where the frame is a window of its own that
// must not take the pointer away from the dialog.
TEST_F(DialogDrag, RealPointerDragThroughTheXServer) {
    // Skipped unless Qt runs on the xcb platform and xdotool is installed.
    if (QGuiApplication::platformName() != "xcb" || QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs an X display and xdotool";
    // Each xdotool command must exit with 0. The 150 ms wait lets the X server and Qt deliver the
    // resulting events before the next check.
    auto xdotool = [](const QStringList& args) {
        EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
        QTest::qWait(150);
    };
    dialog->activateWindow();
    const QRect startFrame = dialog->frameGeometry();
    const QPoint grab = panel->mapToGlobal(QPoint(150, 70));
    xdotool({"mousemove", QString::number(grab.x()), QString::number(grab.y())});
    xdotool({"mousedown", "1"});
    ASSERT_TRUE(panel->isDragging());
    // Two moves end at an offset of (90, 50). Only the screen frame follows them, and the release
    // moves the dialog by that offset.
    xdotool({"mousemove", QString::number(grab.x() + 60), QString::number(grab.y() + 40)});
    xdotool({"mousemove", QString::number(grab.x() + 90), QString::number(grab.y() + 50)});
    EXPECT_EQ(dialog->pos(), start);
    ASSERT_EQ(visibleScreenFrames().size(), 1);
    EXPECT_EQ(visibleScreenFrames().first()->frame(), startFrame.translated(90, 50));
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitFor([&] { return dialog->pos() == start + QPoint(90, 50); }))
        << dialog->pos().x() << "," << dialog->pos().y();
    EXPECT_TRUE(visibleScreenFrames().isEmpty());
}
