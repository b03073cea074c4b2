// Edit mode on an image page: what each tool leaves in the page's picture, undo and redo, step
// numbers, Korean text, drawing at a zoom, and the remembered style.
#include "AnnotateFixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace workspace::annotate;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

struct ToolCase {
    const char* name;
    Tool tool;
    bool filled;
    QPoint from, to;          // drag, control = picture pixels at 100 %
    QList<QPoint> red, white; // where the mark must and must not be
};

TEST_F(Annotate, EachToolDrawsWhereItShould) {
    const ToolCase cases[] = {
        {"pen",
         Tool::Pen,
         false,
         {50, 50},
         {150, 50},
         {{60, 50}, {100, 50}, {148, 50}},
         {{100, 60}, {100, 40}}},
        {"line", Tool::Line, false, {50, 100}, {250, 100}, {{51, 100}, {150, 100}, {249, 100}}, {{150, 110}}},
        {"arrow",
         Tool::Arrow,
         false,
         {50, 100},
         {250, 100},
         {{60, 100}, {150, 100}, {245, 100}, {238, 104}},
         {{150, 112}, {262, 100}}},
        {"rectangle",
         Tool::Rectangle,
         false,
         {50, 50},
         {150, 120},
         {{50, 80}, {100, 50}, {150, 80}, {100, 120}},
         {{100, 85}, {40, 85}}},
        {"filled rectangle", Tool::Rectangle, true, {50, 50}, {150, 120}, {{100, 85}, {52, 52}}, {{160, 85}}},
        {"ellipse",
         Tool::Ellipse,
         false,
         {50, 50},
         {150, 150},
         {{100, 50}, {50, 100}, {150, 100}},
         {{100, 100}, {55, 55}}},
        {"filled ellipse", Tool::Ellipse, true, {50, 50}, {150, 150}, {{100, 100}, {100, 55}}, {{55, 55}}},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        editPage(solid(300, 200, Qt::white), c.tool);
        MarkStyle style = editor.style();
        style.filled = c.filled;
        editor.setStyle(style);
        drag(c.from, c.to);
        ASSERT_EQ(doc()->marks().size(), 1);
        const QImage pic = picture();
        for (QPoint p : c.red)
            EXPECT_TRUE(near(pic.pixel(p), kRed, 40))
                << p.x() << "," << p.y() << " " << std::hex << pic.pixel(p);
        for (QPoint p : c.white)
            EXPECT_EQ(pic.pixel(p), kWhite) << p.x() << "," << p.y();
        editor.leave();
        ws.removeActivePage();
    }
}

TEST_F(Annotate, HighlighterLetsThePictureShowThrough) {
    editPage(solid(300, 200, Qt::white), Tool::Highlighter);
    MarkStyle style = editor.style();
    style.colour = QColor(0, 0, 255);
    editor.setStyle(style);
    drag({40, 100}, {260, 100});
    const QRgb p = picture().pixel(150, 100);
    EXPECT_EQ(qBlue(p), 255);
    EXPECT_GT(qRed(p), 100); // translucent: white still shows
    EXPECT_LT(qRed(p), 220);
}

TEST_F(Annotate, StepMarkersAreNumberedAndRenumberedOnDelete) {
    editPage(solid(400, 200, Qt::white), Tool::Step);
    for (int x : {60, 180, 300})
        click({double(x), 100});
    ASSERT_EQ(doc()->marks().size(), 3);
    EXPECT_EQ(doc()->marks()[2].number, 3);
    EXPECT_TRUE(near(picture().pixel(60, 100 - 15), kRed, 40)); // inside the circle, above the digit

    // Select the middle one and press Delete: the last becomes 2, and the picture is exactly what two
    // markers drawn at those places give.
    editor.setTool(Tool::Select);
    click({180, 100 - 15});
    ASSERT_NE(canvas()->selectedMark(), nullptr);
    QTest::keyClick(canvas(), Qt::Key_Delete);
    ASSERT_EQ(doc()->marks().size(), 2);
    EXPECT_EQ(doc()->marks()[0].number, 1);
    EXPECT_EQ(doc()->marks()[1].number, 2);
    EXPECT_EQ(picture().pixel(180, 100 - 15), kWhite);

    QImage expected = solid(400, 200, Qt::white);
    QVector<Mark> two = doc()->marks();
    MarkDocument::compose(solid(400, 200, Qt::white), two, expected.rect(), expected);
    EXPECT_TRUE(samePixels(picture(), expected, expected.rect()));
}

TEST_F(Annotate, UndoAndRedoRoundTripEveryStep) {
    const QImage original = patternImage({300, 200});
    editPage(original, Tool::Rectangle);
    drag({20, 20}, {120, 90});
    const QImage afterRect = picture().copy();
    editor.setTool(Tool::Pen);
    drag({30, 150}, {250, 160});
    const QImage afterPen = picture().copy();
    editor.setTool(Tool::Select);
    drag({20, 50}, {60, 50}); // move the rectangle 40 px right
    const QImage afterMove = picture().copy();
    ASSERT_FALSE(samePixels(afterMove, afterPen, afterPen.rect()));

    // The keys of the page: Ctrl+Z, then both redo keys.
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(samePixels(picture(), afterPen, original.rect()));
    editor.undo();
    EXPECT_TRUE(samePixels(picture(), afterRect, original.rect()));
    editor.undo();
    EXPECT_TRUE(samePixels(picture(), original, original.rect()));
    EXPECT_FALSE(doc()->canUndo());
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(samePixels(picture(), afterRect, original.rect()));
    QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(samePixels(picture(), afterPen, original.rect()));
    editor.redo();
    EXPECT_TRUE(samePixels(picture(), afterMove, original.rect()));
    EXPECT_FALSE(doc()->canRedo());

    // A new step after an undo drops the redo branch.
    editor.undo();
    editor.setTool(Tool::Line);
    drag({10, 190}, {100, 190});
    EXPECT_FALSE(doc()->canRedo());
}

TEST_F(Annotate, KoreanMultiLineTextSurvivesIntoThePicture) {
    editPage(solid(400, 200, Qt::white), Tool::Text);
    click({30, 30});
    QPlainTextEdit* edit = canvas()->textEditor();
    ASSERT_NE(edit, nullptr);
    // Korean arrives from the input method as composed text, then committed.
    QInputMethodEvent composing(QStringLiteral("하"), {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("한글 메모"));
    QApplication::sendEvent(edit, &commit);
    QTest::keyClick(edit, Qt::Key_Return);
    QInputMethodEvent second;
    second.setCommitString(QStringLiteral("둘째 줄"));
    QApplication::sendEvent(edit, &second);
    QTest::keyClick(edit, Qt::Key_Escape); // ends typing, stays in edit mode
    EXPECT_TRUE(editor.isActive());
    ASSERT_EQ(doc()->marks().size(), 1);
    const Mark m = doc()->marks()[0];
    EXPECT_EQ(m.text, QStringLiteral("한글 메모\n둘째 줄"));

    // Both lines left red pixels: the second line lies below the first.
    const QRect bounds = m.bounds();
    auto redIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += near(picture().pixel(x, y), kRed, 60);
        return n;
    };
    const int half = bounds.top() + bounds.height() / 2;
    EXPECT_GT(redIn(QRect(QPoint(bounds.left(), bounds.top()), QPoint(bounds.right(), half))), 20);
    EXPECT_GT(redIn(QRect(QPoint(bounds.left(), half), bounds.bottomRight())), 20);

    // A window command key while typing (Alt+F6 copies) finds the text in the picture.
    click({30, 150});
    ASSERT_NE(canvas()->textEditor(), nullptr);
    QTest::keyClicks(canvas()->textEditor(), QStringLiteral("abc"));
    QTest::keyClick(canvas()->textEditor(), Qt::Key_F6, Qt::AltModifier);
    EXPECT_EQ(canvas()->textEditor(), nullptr);
    ASSERT_EQ(doc()->marks().size(), 2);
    EXPECT_EQ(doc()->marks()[1].text, QStringLiteral("abc"));
    editor.undo();

    // Editing it again by a double-click keeps the text and the single mark.
    editor.setTool(Tool::Select);
    send(QEvent::MouseButtonPress, QPointF(m.points[0]) + QPointF(5, 8), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(m.points[0]) + QPointF(5, 8), Qt::NoButton);
    send(QEvent::MouseButtonDblClick, QPointF(m.points[0]) + QPointF(5, 8), Qt::LeftButton);
    ASSERT_NE(canvas()->textEditor(), nullptr);
    EXPECT_EQ(canvas()->textEditor()->toPlainText(), QStringLiteral("한글 메모\n둘째 줄"));
    canvas()->finishText();
    ASSERT_EQ(doc()->marks().size(), 1);
    EXPECT_EQ(doc()->marks()[0].text, QStringLiteral("한글 메모\n둘째 줄"));
}

TEST_F(Annotate, ZoomedDrawingLandsInPicturePixels) {
    addPage(solid(300, 200, Qt::white));
    track->setValue(200);
    ASSERT_EQ(image()->size(), QSize(600, 400));
    showActive();
    ASSERT_TRUE(editor.enter());
    editor.setTool(Tool::Line);
    ASSERT_EQ(canvas()->size(), QSize(600, 400));
    drag({100, 100}, {300, 100});
    ASSERT_EQ(doc()->marks().size(), 1);
    EXPECT_EQ(doc()->marks()[0].points[0], QPointF(50, 50));
    EXPECT_EQ(doc()->marks()[0].points[1], QPointF(150, 50));
    EXPECT_NE(picture().pixel(100, 50), kWhite);
    EXPECT_EQ(picture().pixel(100, 100), kWhite);
    EXPECT_EQ(picture().pixel(200, 50), kWhite);
    // The position panel reads picture pixels too.
    EXPECT_EQ(status->panelText(2), QStringLiteral("(150 , 50)"));

    // Zooming while editing: the canvas follows and positions still map to the same pixels.
    track->setValue(50);
    ASSERT_EQ(canvas()->size(), QSize(150, 100));
    editor.setTool(Tool::Select);
    drag({50, 25}, {50, 75}); // the line at picture row 50 moves down by 100 picture pixels
    EXPECT_EQ(doc()->marks()[0].points[0], QPointF(50, 150));
}

TEST_F(Annotate, RedactionsReplaceEveryPixelUnderThem) {
    const QImage original = patternImage({300, 200});
    editPage(original, Tool::Pixelate);
    drag({20, 20}, {140, 110});
    editor.setTool(Tool::Blur);
    drag({160, 20}, {280, 180});
    const QImage pic = picture();
    int same = 0;
    for (int y = 20; y < 110; ++y)
        for (int x = 20; x < 140; ++x)
            same += near(pic.pixel(x, y), original.pixel(x, y), 2);
    EXPECT_LT(same, 90 * 120 / 100);
    // Pixelate blocks are flat and at least 12 px.
    EXPECT_EQ(pic.pixel(20, 20), pic.pixel(31, 31));
    same = 0;
    for (int y = 20; y < 180; ++y)
        for (int x = 160; x < 280; ++x)
            same += pic.pixel(x, y) == original.pixel(x, y);
    EXPECT_LT(same, 120 * 160 / 50);
    EXPECT_EQ(pic.pixel(10, 10), original.pixel(10, 10));
    EXPECT_EQ(pic.pixel(290, 190), original.pixel(290, 190));
}

TEST_F(Annotate, MarksCountAsUnsavedAndApplyMakesThemPartOfThePicture) {
    addPage(solid(200, 100, Qt::white));
    image()->AskToSave = 0; // as a page opened from a file
    showActive();
    ASSERT_TRUE(editor.enter());
    editor.setTool(Tool::Rectangle);
    drag({10, 10}, {100, 60});
    EXPECT_EQ(image()->AskToSave, 1);

    // Leaving with "완료" keeps them editable; Ctrl+E again shows them with their history.
    editor.strip()->findChild<QAbstractButton*>(QStringLiteral("markDone"))->click();
    settle();
    EXPECT_FALSE(editor.isActive());
    EXPECT_EQ(image()->findChild<MarkCanvas*>(), nullptr);
    editor.toggle();
    ASSERT_TRUE(editor.isActive());
    EXPECT_EQ(doc()->marks().size(), 1);
    EXPECT_TRUE(doc()->canUndo());

    // "적용": the picture keeps the rectangle, no marks or history are left.
    const QImage marked = picture().copy();
    editor.strip()->findChild<QAbstractButton*>(QStringLiteral("markApply"))->click();
    settle();
    EXPECT_FALSE(editor.isActive());
    EXPECT_TRUE(samePixels(picture(), marked, marked.rect()));
    editor.enter();
    EXPECT_TRUE(doc()->marks().isEmpty());
    EXPECT_FALSE(doc()->canUndo());
}

TEST_F(Annotate, EscLeavesAndTheSelectionBandWorksAgain) {
    editPage(solid(200, 100, Qt::white), Tool::Rectangle);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(editor.isActive());
    QTest::mousePress(image(), Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(image(), {60, 40});
    QTest::mouseRelease(image(), Qt::LeftButton, {}, {60, 40});
    EXPECT_TRUE(ws.BandShown);
    EXPECT_EQ(ws.SelRect, (workspace::SelectionRect{10, 10, 60, 40}));
}

TEST_F(Annotate, TheLastStyleIsRememberedInTheSettingsFile) {
    editPage(solid(100, 100, Qt::white), Tool::Pen);
    MarkStyle style;
    style.colour = QColor(0x12, 0x34, 0x56);
    style.width = 9;
    style.opacity = 70;
    style.fontSize = 40;
    style.filled = true;
    editor.setStyle(style);
    EXPECT_EQ(MarkStyle::read(settingsFile), style);
    MarkEditor again(ws, settingsFile);
    EXPECT_EQ(again.style(), style);
    // The strip's own controls choose the same way.
    editor.strip()->findChild<QSpinBox*>(QStringLiteral("markWidth"))->setValue(7);
    EXPECT_EQ(editor.style().width, 7);
    EXPECT_EQ(MarkStyle::read(settingsFile).width, 7);
    QMenu* colours = editor.strip()->findChild<QToolButton*>(QStringLiteral("markColour"))->menu();
    colours->actions().at(4)->trigger();
    EXPECT_EQ(editor.style().colour, QColor(0x1e64dc));
    EXPECT_EQ(MarkStyle::read(settingsFile).colour, QColor(0x1e64dc));
    // Odd values in the file fall back to the defaults.
    core::IniFile(settingsFile)
        .WriteString(QStringLiteral("Annotate"), QStringLiteral("Width"), QStringLiteral("9999"));
    EXPECT_EQ(MarkStyle::read(settingsFile).width, MarkStyle().width);
}

// A new mark is not left selected: the colour chosen next is for the next mark. A mark picked with the
// selection tool takes a style change, as one undo step, and the strip says which of the two it changes.
TEST_F(Annotate, StyleChangesOnlyTheMarkSelectedOnPurpose) {
    editPage(solid(200, 100, Qt::white), Tool::Rectangle);
    auto* target = editor.strip()->findChild<QLabel*>(QStringLiteral("markStyleTarget"));
    ASSERT_NE(target, nullptr);
    drag({10, 10}, {100, 60});
    EXPECT_EQ(canvas()->selectedMark(), nullptr);
    EXPECT_EQ(target->text(), QStringLiteral("새 표시:"));
    MarkStyle style = editor.style();
    style.colour = QColor(0, 0, 255);
    editor.setStyle(style);
    EXPECT_EQ(picture().pixel(10, 30), kRed);
    EXPECT_EQ(doc()->marks().size(), 1);

    editor.setTool(Tool::Select);
    click({10, 30});
    ASSERT_NE(canvas()->selectedMark(), nullptr);
    EXPECT_EQ(target->text(), QStringLiteral("선택한 표시:"));
    style.colour = QColor(0, 160, 0);
    editor.setStyle(style);
    EXPECT_EQ(picture().pixel(10, 30), qRgb(0, 160, 0));
    editor.undo();
    EXPECT_EQ(picture().pixel(10, 30), kRed);
    // Going back to a drawing tool lets the selection go.
    editor.setTool(Tool::Ellipse);
    EXPECT_EQ(canvas()->selectedMark(), nullptr);
}

} // namespace

namespace {

TEST_F(Annotate, ClosingOrLeavingTheEditedPageEndsEditMode) {
    editPage(solid(200, 100, Qt::white), Tool::Rectangle);
    drag({10, 10}, {100, 60});
    // Another page shown: the edited one goes back to ordinary behaviour, its marks kept.
    workspace::ImageView* first = image();
    addPage(solid(50, 50, Qt::white));
    EXPECT_FALSE(editor.isActive());
    settle();
    EXPECT_EQ(first->findChild<MarkCanvas*>(), nullptr);
    EXPECT_EQ(MarkDocument::existing(first)->marks().size(), 1);

    bool active = true;
    QObject::connect(&editor, &MarkEditor::activeChanged, [&](bool on) { active = on; });
    ASSERT_TRUE(editor.enter());
    EXPECT_TRUE(active);
    ws.removeActivePage();
    EXPECT_FALSE(editor.isActive());
    EXPECT_FALSE(active);
    // An empty page has nothing to edit.
    ws.NewImagePage();
    EXPECT_FALSE(editor.enter());
}

} // namespace
