// Pixelated and blurred parts of a page stay hidden in everything that leaves the program: saved
// files in every format, the batch save and the clipboard.
#include "OutputFixture.h"
#include "output/BatchSave.h"
#include "workspace/annotate/MarkDocument.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace workspace::annotate;

namespace {

// Every pixel differs from its neighbours at random, so an averaged block never matches what it hides.
QImage noise(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    quint32 seed = 99;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            img.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    return img;
}

const QRect kHidden(40, 30, 144, 96); // twelve by eight blocks of 12 px

int distance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// No 12×12 block inside `area` of `out` keeps more than a stray pixel or two near the original values.
::testing::AssertionResult hidden(const QImage& out, const QImage& original, QRect area) {
    if (out.size() != original.size()) return ::testing::AssertionFailure() << "size differs";
    for (int by = area.top(); by + 12 <= area.bottom() + 1; by += 12)
        for (int bx = area.left(); bx + 12 <= area.right() + 1; bx += 12) {
            int close = 0;
            for (int y = by; y < by + 12; ++y)
                for (int x = bx; x < bx + 12; ++x)
                    close += distance(out.pixel(x, y), original.pixel(x, y)) <= 24;
            if (close > 3)
                return ::testing::AssertionFailure()
                       << "block at " << bx << "," << by << " keeps " << close << " original pixels";
        }
    return ::testing::AssertionSuccess();
}

struct Redaction : OutputFixture {
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    QImage original = noise({240, 160});

    workspace::ImageView* redactedPage(MarkKind kind) {
        addCaptured(original);
        workspace::ImageView* view = pages.ActivePageImage();
        MarkDocument* doc = MarkDocument::of(view);
        Mark m;
        m.kind = kind;
        m.points = {QPointF(kHidden.topLeft()), QPointF(kHidden.bottomRight() + QPoint(1, 1))};
        m.width = 1; // the smallest setting: blocks still 12 px
        m.id = doc->nextId();
        doc->change({m});
        return view;
    }
};

TEST_F(Redaction, SavedFilesHoldOnlyTheRedactedPixels) {
    for (const char* name : {"x.png", "x.bmp", "x.jpg"}) {
        for (MarkKind kind : {MarkKind::Pixelate, MarkKind::Blur}) {
            SCOPED_TRACE(std::string(name) + (kind == MarkKind::Pixelate ? " pixelate" : " blur"));
            workspace::ImageView* view = redactedPage(kind);
            const QString path = appDir.path() + "/" + name;
            QFile::remove(path);
            dialogs.answer(path);
            commands.FileSaveAs1Execute();
            const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(saved.isNull());
            EXPECT_TRUE(hidden(saved, original, kHidden));
            // Outside the rectangle the picture is untouched (up to JPEG's losses).
            EXPECT_LE(distance(saved.pixel(10, 10), original.pixel(10, 10)),
                      QString(name).endsWith("jpg") ? 90 : 0);
            // The file holds the redacted picture; the page keeps its marks editable, with their history.
            EXPECT_TRUE(MarkDocument::of(view)->hasMarks());
            EXPECT_TRUE(MarkDocument::of(view)->canUndo());
            pages.removeActivePage();
        }
    }
}

TEST_F(Redaction, ClipboardCopyAndBatchSaveAreRedactedToo) {
    redactedPage(MarkKind::Pixelate);
    pages.Tbtn05Click();
    EXPECT_TRUE(hidden(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), original,
                       kHidden));

    const output::BatchRun run = output::runBatchSave(commands, appDir.path() + "/b");
    ASSERT_TRUE(run.completed());
    const QImage saved = QImage(appDir.path() + "/b0001.jpg").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(hidden(saved, original, kHidden));
}

TEST_F(Redaction, AMarkedPageFromAFileIsOfferedForSavingOnClose) {
    const QByteArray jpeg = jpegOf(original);
    addFromJpeg(jpeg);
    workspace::ImageView* view = pages.ActivePageImage();
    ASSERT_EQ(view->AskToSave, 0);
    MarkDocument* doc = MarkDocument::of(view);
    Mark m;
    m.kind = MarkKind::Rectangle;
    m.points = {QPointF(10, 10), QPointF(60, 40)};
    m.id = doc->nextId();
    doc->change({m});
    EXPECT_EQ(view->AskToSave, 1);
    // Marks drawn: the page now holds a bitmap, so a save under .bmp keeps the marks.
    EXPECT_FALSE(view->picture().isJpeg());

    messages.answer(core::Answer::Cancel);
    commands.FileClose1Execute();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(pages.pageCount(), 1);

    // Undoing every mark gives the page its JPEG picture back.
    doc->undo();
    EXPECT_TRUE(view->picture().isJpeg());
}

} // namespace
