// Edit mode as the user reaches it in the main window: Ctrl+E, the page's pop-up menu, drawing with
// the mouse, Esc, and the close prompt for a page with unsaved marks.
#include "PatternImage.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "XInput.h"
#include "app/TFormMain.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkDocument.h"
#include "workspace/annotate/MarkEditor.h"
#include "workspace/annotate/MarkToolStrip.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace workspace::annotate;

namespace {

struct EditMode : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<app::TFormMain> form = std::make_unique<app::TFormMain>();

    void SetUp() override {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->PageControlM->setCurrentIndex(1);
        form->pages().NewImagePage();
        QImage white(300, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        form->pages().FillImagePage(white, 0);
        QApplication::processEvents();
    }
    MarkEditor* editor() { return form->findChild<MarkEditor*>(QStringLiteral("MarkEditor")); }
    workspace::ImageView* image() { return form->pages().ActivePageImage(); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), k, mods);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(EditMode, CtrlEAndThePopupItemToggleEditModeAndTheMouseDraws) {
    ASSERT_NE(editor(), nullptr);
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isActive());
    MarkToolStrip* strip = form->pages().activePage()->findChild<MarkToolStrip*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_NE(strip->findChild<QAbstractButton*>(QStringLiteral("markApply")), nullptr);

    // The rectangle tool, then a drag with the real mouse over the page.
    strip->toolButton(Tool::Rectangle)->click();
    MarkCanvas* canvas = image()->findChild<MarkCanvas*>();
    ASSERT_NE(canvas, nullptr);
    QTest::mousePress(canvas, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(canvas, {80, 70});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {80, 70});
    ASSERT_EQ(MarkDocument::existing(image())->marks().size(), 1);
    EXPECT_NE(image()->picture().image().pixel(20, 45), qRgb(255, 255, 255));
    // No selection band was dragged meanwhile.
    EXPECT_FALSE(form->pages().BandShown);

    key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(editor()->isActive());
    EXPECT_EQ(image()->findChild<MarkCanvas*>(), nullptr);

    // The pop-up menu offers the same, with its key.
    QAction* item = nullptr;
    for (QAction* a : form->pages().PopupMenu1()->actions())
        if (a->text() == QStringLiteral("편집하기")) item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    item->trigger();
    EXPECT_TRUE(editor()->isActive());
    EXPECT_TRUE(item->isChecked());
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor()->isActive());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(EditMode, ClosingAPageWithUnsavedMarksAsks) {
    ScriptedMessages messages;
    image()->AskToSave = 0; // as if it had been opened from a file
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isActive());
    editor()->setTool(Tool::Step);
    MarkCanvas* canvas = image()->findChild<MarkCanvas*>();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {100, 100});
    key(Qt::Key_Escape);

    messages.answer(core::Answer::No);
    key(Qt::Key_F3, Qt::AltModifier);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral(" 을(를) 저장하시겠습니까?")));
    EXPECT_EQ(form->pages().pageCount(), 0);
}

// The same path with real keys and pointer through the X server: Ctrl+E, a tool button, a drag on the
// page, typed text, Esc. Each step waits for what it must cause, with a deadline.
TEST_F(EditMode, RealKeysAndPointerThroughTheXServer) {
    if (!xinput::available()) GTEST_SKIP() << "needs an X display and xdotool";
    xinput::key(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(xinput::waitFor([&] { return editor()->isActive(); }));
    MarkToolStrip* strip = form->pages().activePage()->findChild<MarkToolStrip*>();
    ASSERT_NE(strip, nullptr);
    QAbstractButton* ellipse = strip->toolButton(Tool::Ellipse);
    ASSERT_TRUE(xinput::waitFor([&] { return ellipse->isVisible(); }));
    xinput::click(ellipse);
    ASSERT_TRUE(xinput::waitFor([&] { return ellipse->isChecked(); }));

    MarkCanvas* canvas = image()->findChild<MarkCanvas*>();
    MarkDocument* doc = MarkDocument::existing(image());
    xinput::moveTo(canvas, {30, 30});
    xinput::run({"mousedown", "1"});
    xinput::moveTo(canvas, {60, 60});
    xinput::moveTo(canvas, {90, 80});
    xinput::run({"mouseup", "1"});
    ASSERT_TRUE(
        xinput::waitFor([&] { return doc->marks().size() == 1 && !doc->canRedo() && doc->canUndo(); }));
    EXPECT_EQ(doc->marks()[0].kind, MarkKind::Ellipse);
    EXPECT_EQ(doc->marks()[0].box(), QRectF(30, 30, 60, 50));

    // Text typed on the keyboard lands in a text mark; Esc ends the typing, a second Esc edit mode.
    editor()->setTool(Tool::Text);
    xinput::click(canvas, {40, 120});
    ASSERT_TRUE(xinput::waitFor([&] { return canvas->textEditor() != nullptr; }));
    QPlainTextEdit* typing = canvas->textEditor();
    xinput::run({"type", "--delay", "30", "note 1"});
    ASSERT_TRUE(xinput::waitFor([&] { return typing->toPlainText() == QStringLiteral("note 1"); }));
    xinput::key(QStringLiteral("Escape"));
    ASSERT_TRUE(xinput::waitFor([&] { return doc->marks().size() == 2; }));
    EXPECT_EQ(doc->marks()[1].text, QStringLiteral("note 1"));
    EXPECT_TRUE(editor()->isActive());
    xinput::key(QStringLiteral("Escape"));
    ASSERT_TRUE(xinput::waitFor([&] { return !editor()->isActive(); }));
    // Not in edit mode: Ctrl+Z is no undo of marks. A marker key sent after it proves the window has
    // handled the first one before the marks are counted.
    xinput::key(QStringLiteral("ctrl+z"));
    xinput::key(QStringLiteral("ctrl+e"));
    ASSERT_TRUE(xinput::waitFor([&] { return editor()->isActive(); }));
    EXPECT_EQ(doc->marks().size(), 2);
}

} // namespace

namespace {

// Saving a marked page keeps its marks beside the file; opening the file and pressing Ctrl+E offers them
// again, on the picture they lay on. What a redaction hides is not in the sidecar: everything up to the
// last redaction is part of its base picture. A file changed since is opened without the offer.
TEST_F(EditMode, MarksSavedBesideThePictureComeBackForEditing) {
    ScriptedFileDialogs dialogs;
    ScriptedMessages messages;
    QImage pattern(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            pattern.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y * 3) & 255));
    form->pages().FillImagePage(pattern, 0);
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isActive());
    MarkDocument* doc = MarkDocument::existing(image());
    auto mark = [&](MarkKind kind, QRectF box) {
        Mark m;
        m.kind = kind;
        m.points = {box.topLeft(), box.bottomRight()};
        m.colour = QColor(0, 0, 255);
        m.id = doc->nextId();
        QVector<Mark> marks = doc->marks();
        marks.append(m);
        doc->change(marks);
    };
    mark(MarkKind::Rectangle, QRectF(10, 10, 60, 40));
    mark(MarkKind::Pixelate, QRectF(100, 20, 96, 60));
    mark(MarkKind::Ellipse, QRectF(150, 100, 80, 60));
    mark(MarkKind::Arrow, QRectF(20, 150, 100, 30));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("marked.png"));
    dialogs.answer(file);
    key(Qt::Key_F5, Qt::AltModifier);
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".pixora.json")));
    const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);

    QFile json(file + QStringLiteral(".pixora.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(json.readAll()).object();
    EXPECT_EQ(root["format"].toString(), "pixora-marks");
    EXPECT_EQ(root["marks"].toArray().size(), 2) << "the marks after the last redaction";
    const QImage base = QImage::fromData(QByteArray::fromBase64(root["base"].toString().toLatin1()), "PNG")
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(base.size(), pattern.size());
    // Under the mosaic the base holds the mosaic, never the original pixels.
    for (QPoint p : {QPoint(110, 30), QPoint(150, 50), QPoint(190, 75)}) {
        EXPECT_EQ(base.pixel(p), saved.pixel(p));
        EXPECT_NE(base.pixel(p), pattern.pixel(p));
    }
    EXPECT_EQ(base.pixel(10, 30), saved.pixel(10, 30)) << "the rectangle before it is drawn in";

    key(Qt::Key_Escape);
    ASSERT_FALSE(editor()->isActive());
    dialogs.answer(file);
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->pages().pageCount(), 2);
    EXPECT_EQ(image()->picture().image(), saved);
    messages.answer(core::Answer::Yes);
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isActive());
    ASSERT_EQ(messages.asked.size(), 1);
    MarkDocument* again = MarkDocument::existing(image());
    ASSERT_EQ(again->marks().size(), 2);
    EXPECT_EQ(again->marks()[0].kind, MarkKind::Ellipse);
    EXPECT_EQ(again->marks()[1].kind, MarkKind::Arrow);
    EXPECT_EQ(again->marks()[1].box(), QRectF(20, 150, 100, 30));
    EXPECT_EQ(image()->picture().image(), saved) << "the same picture, now with editable marks";
    again->undo(); // nothing to undo: a fresh history
    EXPECT_EQ(again->marks().size(), 2);
    key(Qt::Key_Escape);

    // The picture changed by another program: opened as it is, nothing offered.
    QImage other = saved;
    other.setPixel(0, 0, qRgb(1, 2, 3));
    ASSERT_TRUE(other.save(file));
    dialogs.answer(file);
    key(Qt::Key_O, Qt::ControlModifier);
    key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isActive());
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_FALSE(MarkDocument::existing(image())->hasMarks());
}

} // namespace
