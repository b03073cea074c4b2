// Edit mode on an image page: what each tool leaves in the page's picture, undo and redo, step
// numbers, Korean text, drawing at a zoom, and the remembered style.
#include "AnnotateFixture.h"

#include <QColorDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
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

    const QImage two = picture().copy(QRect(QPoint(180, 100) - QPoint(8, 9), QSize(17, 19)));
    const QImage three = picture().copy(QRect(QPoint(300, 100) - QPoint(8, 9), QSize(17, 19)));
    ASSERT_NE(two, three);
    // Select the middle one and press Delete: the last becomes 2.
    editor.setTool(Tool::Select);
    click({180, 100 - 15});
    ASSERT_NE(canvas()->selectedMark(), nullptr);
    QTest::keyClick(canvas(), Qt::Key_Delete);
    ASSERT_EQ(doc()->marks().size(), 2);
    EXPECT_EQ(doc()->marks()[0].number, 1);
    EXPECT_EQ(doc()->marks()[1].number, 2);
    EXPECT_EQ(picture().pixel(180, 100 - 15), kWhite);

    // Known pixels of a marker (24 px type: a 36 px red circle with a white digit): red on a ring inside
    // the circle, white just outside it, white digit strokes near the centre. The renumbered marker
    // shows the digit the middle marker showed before: its centre pixels equal those taken then.
    auto ringIsRed = [&](QPoint c) {
        for (QPoint d : {QPoint(0, -15), QPoint(0, 15), QPoint(-15, 0), QPoint(15, 0), QPoint(11, 11)})
            if (!near(picture().pixel(c + d), kRed, 40)) return false;
        return true;
    };
    auto outsideIsWhite = [&](QPoint c) {
        for (QPoint d : {QPoint(0, -20), QPoint(0, 20), QPoint(-20, 0), QPoint(20, 0)})
            if (picture().pixel(c + d) != kWhite) return false;
        return true;
    };
    auto digit = [&](QPoint c) { return picture().copy(QRect(c - QPoint(8, 9), QSize(17, 19))); };
    auto whiteIn = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) > 200;
        return n;
    };
    EXPECT_TRUE(ringIsRed({60, 100}));
    EXPECT_TRUE(ringIsRed({300, 100}));
    EXPECT_TRUE(outsideIsWhite({300, 100}));
    EXPECT_GT(whiteIn(digit({300, 100})), 10) << "a white digit in the circle";
    EXPECT_NE(digit({60, 100}), digit({300, 100})) << "1 and 2 differ";
    EXPECT_EQ(digit({300, 100}), two) << "the last marker now shows 2";
    EXPECT_EQ(picture().pixel(180, 100 - 15), kWhite) << "the deleted marker is gone";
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

namespace {

// What the text, arrow and line styles leave in the picture: a box behind text (its corner rounded or
// square), an outline round the glyphs, bold type, a head at both ends, gaps in a dashed line.
TEST_F(Annotate, TextAndLineStylesShowInThePicture) {
    const QRgb kDark = qRgb(20, 20, 20);
    auto textMark = [&](TextBox box, bool outline, bool bold) {
        editPage(solid(400, 120, QColor(kDark)), Tool::Text);
        MarkStyle style = editor.style();
        style.colour = QColor(255, 0, 0);
        style.fontSize = 40;
        style.textBox = int(box);
        style.outline = outline;
        style.bold = bold;
        editor.setStyle(style);
        click({40, 30});
        EXPECT_NE(canvas()->textEditor(), nullptr);
        QTest::keyClicks(canvas()->textEditor(), QStringLiteral("HIM"));
        canvas()->finishText();
        EXPECT_EQ(doc()->marks().size(), 1);
        const QImage result = picture().copy();
        editor.leave();
        ws.removeActivePage();
        return result;
    };
    auto count = [](const QImage& img, auto test) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += test(img.pixel(x, y));
        return n;
    };
    auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; };
    auto isWhite = [](QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; };

    const QImage plain = textMark(TextBox::None, false, false);
    const QImage solidBox = textMark(TextBox::Solid, false, false);
    const QImage rounded = textMark(TextBox::Rounded, false, false);
    const QImage outlined = textMark(TextBox::None, true, false);
    const QImage bold = textMark(TextBox::None, false, true);
    EXPECT_EQ(count(plain, isWhite), 0);
    // Red text on dark: the box behind it is white, right up to its corner when square.
    EXPECT_GT(count(solidBox, isWhite), 40 * 60);
    int left = 400, top = 120;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            if (isWhite(solidBox.pixel(x, y))) {
                left = qMin(left, x);
                top = qMin(top, y);
            }
    EXPECT_TRUE(isWhite(solidBox.pixel(left, top)));
    EXPECT_EQ(rounded.pixel(left, top), kDark) << "the rounded box leaves its corner";
    EXPECT_TRUE(isWhite(rounded.pixel(left + 12, top + 12)));
    EXPECT_GT(count(outlined, isWhite), 100) << "a light outline round the red glyphs";
    EXPECT_GT(count(bold, isRed), count(plain, isRed) * 11 / 10);

    // Arrows with two heads and dashed lines.
    editPage(solid(300, 200, Qt::white), Tool::Arrow);
    MarkStyle style = editor.style();
    style.doubleHead = true;
    editor.setStyle(style);
    drag({50, 60}, {250, 60});
    EXPECT_TRUE(near(picture().pixel(62, 64), kRed, 60)) << "a head at the start too";
    EXPECT_TRUE(near(picture().pixel(238, 64), kRed, 60));
    editor.setTool(Tool::Line);
    style.doubleHead = false;
    style.dashed = true;
    editor.setStyle(style);
    drag({20, 150}, {280, 150});
    int gaps = 0, ink = 0;
    for (int x = 30; x < 270; ++x) {
        gaps += picture().pixel(x, 150) == kWhite;
        ink += near(picture().pixel(x, 150), kRed, 40);
    }
    EXPECT_GT(gaps, 20);
    EXPECT_GT(ink, 40);
}

// A mean mosaic over one line of text can be undone by matching its blocks against the means of
// guessed texts. Ours keeps the blocks flat and at least 12 px, but their colours are not the means of
// what lies under them (the means are computed here, independently of the program).
TEST_F(Annotate, MosaicBlocksAreFlatButNotThePlainMean) {
    QImage line = solid(240, 48, Qt::white);
    {
        QPainter p(&line);
        QFont font;
        font.setPixelSize(22);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(4, 8, 232, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PIN 4711 secret"));
    }
    editPage(line, Tool::Pixelate);
    MarkStyle style = editor.style();
    style.width = 1; // the smallest blocks: 12 px
    editor.setStyle(style);
    drag({0, 0}, {240, 48});
    ASSERT_EQ(doc()->marks().size(), 1);
    const QImage pic = picture();
    int blocks = 0, inked = 0, atMean = 0;
    for (int by = 0; by < 48; by += 12)
        for (int bx = 0; bx < 240; bx += 12) {
            ++blocks;
            qint64 r = 0, g = 0, b = 0;
            for (int y = by; y < by + 12; ++y)
                for (int x = bx; x < bx + 12; ++x) {
                    r += qRed(line.pixel(x, y));
                    g += qGreen(line.pixel(x, y));
                    b += qBlue(line.pixel(x, y));
                    EXPECT_EQ(pic.pixel(x, y), pic.pixel(bx, by)) << "flat block at " << bx << "," << by;
                }
            const QRgb mean = qRgb(int(r / 144), int(g / 144), int(b / 144));
            // Blocks of bare paper tell nothing; the ones with ink in them are the ones that must not.
            if (qRed(mean) > 250) continue;
            ++inked;
            atMean += near(pic.pixel(bx, by), mean, 3);
        }
    EXPECT_GT(inked, blocks / 4);
    EXPECT_LT(atMean, inked / 5) << atMean << " of " << inked << " inked blocks are the plain mean";
}

} // namespace

namespace {

// Colours: the eyedropper takes one from the picture and goes back to the tool before it, the colour
// dialog gives any colour, the last colours come back in the colour menu, and each drawing tool keeps
// its own style, also in a later run.
TEST_F(Annotate, EyedropperColourDialogRecentColoursAndAStylePerTool) {
    QImage pic = solid(200, 100, Qt::white);
    pic.fill(Qt::white);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            pic.setPixel(x, y, qRgb(0x10, 0x80, 0x40));
    editPage(pic, Tool::Rectangle);
    editor.setTool(Tool::Eyedropper);
    click({150, 50});
    EXPECT_EQ(editor.style().colour, QColor(0x10, 0x80, 0x40));
    EXPECT_EQ(editor.tool(), Tool::Rectangle);
    QMenu* colours = editor.strip()->findChild<QToolButton*>(QStringLiteral("markColour"))->menu();
    auto texts = [&] {
        QStringList t;
        for (QAction* a : colours->actions())
            t << a->text();
        return t;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("최근: #108040")));

    // "다른 색…" opens the colour dialog; the colour accepted there is the next one.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        }
    });
    colours->findChild<QAction*>(QStringLiteral("markMoreColours"))->trigger();
    EXPECT_EQ(editor.style().colour, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(readRecentColours(settingsFile).mid(0, 2), (QList<QColor>{QColor(0x123456), QColor(0x108040)}));

    // A style per tool.
    MarkStyle thick = editor.style();
    thick.width = 9;
    editor.setStyle(thick);
    editor.setTool(Tool::Pen);
    MarkStyle thin = editor.style();
    thin.width = 2;
    editor.setStyle(thin);
    editor.setTool(Tool::Rectangle);
    EXPECT_EQ(editor.style().width, 9);
    editor.setTool(Tool::Pen);
    EXPECT_EQ(editor.style().width, 2);
    MarkEditor later(ws, settingsFile);
    later.setTool(Tool::Rectangle);
    EXPECT_EQ(later.style().width, 9);
}

} // namespace

namespace {

// Cropping (the crop tool's drag) and resizing (the size menu) inside edit mode take the marks along,
// follow with the page's size text and zoomed size, and are undone and redone like any mark.
TEST_F(Annotate, CropAndResizeInsideTheEditorAreUndoable) {
    const QImage original = patternImage({300, 200});
    editPage(original, Tool::Rectangle);
    drag({20, 20}, {120, 90});
    const QImage marked = picture().copy();
    editor.setTool(Tool::Crop);
    drag({10, 10}, {210, 160});
    ASSERT_EQ(picture().size(), QSize(200, 150));
    EXPECT_EQ(doc()->marks()[0].points[0], QPointF(10, 10));
    EXPECT_TRUE(samePixels(picture(), marked.copy(10, 10, 200, 150), QRect(0, 0, 200, 150)));
    EXPECT_EQ(image()->size(), QSize(200, 150));
    EXPECT_EQ(ws.status()->panelText(1), workspace::ImageWorkspace::SizeText(image()->picture()));

    QMenu* sizes = editor.strip()->findChild<QToolButton*>(QStringLiteral("markResize"))->menu();
    sizes->actions().at(1)->trigger(); // 50 %
    ASSERT_EQ(picture().size(), QSize(100, 75));
    EXPECT_EQ(doc()->marks()[0].points[0], QPointF(5, 5));
    EXPECT_EQ(doc()->marks()[0].width, 2);
    EXPECT_TRUE(near(picture().pixel(5, 20), kRed, 60));

    editor.undo();
    EXPECT_EQ(picture().size(), QSize(200, 150));
    editor.undo();
    ASSERT_EQ(picture().size(), QSize(300, 200));
    EXPECT_TRUE(samePixels(picture(), marked, marked.rect()));
    EXPECT_EQ(image()->size(), QSize(300, 200));
    editor.undo();
    EXPECT_EQ(picture(), original);
    editor.redo();
    editor.redo();
    EXPECT_EQ(picture().size(), QSize(200, 150));
    EXPECT_EQ(doc()->marks().size(), 1);
}

} // namespace
