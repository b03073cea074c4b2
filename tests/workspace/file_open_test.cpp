// Opening picture files as pages: the dialog, naming, marks, hint, zoom, progress and failures.
#include "OrientedFiles.h"
#include "PictureFiles.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "WorkspaceFixture.h"
#include "workspace/ScreenCursor.h"

#include <QEvent>
#include <QTest>

using workspace::ImageView;

namespace {

// Each test gets a fresh temporary application directory. Scripted dialogs and message boxes are
// answered from queued answers and recorded in `asked`.
struct FileOpen : Pages {
    TempAppDir appDir;
    ScriptedFileDialogs dialogs;
    ScriptedMessages messages;

    // A failed write is recorded with EXPECT rather than ASSERT, so the path is still returned and
    // the test goes on.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = appDir.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // The dialog's answer has to be queued before FileOpen1Execute asks for it. std::nullopt plays
    // a cancelled dialog, as the first test shows.
    void open(const std::optional<QString>& path) {
        dialogs.answer(path);
        ws.FileOpen1Execute();
    }
};

// Records the window captions and whether the progress bar was up while each was set.
struct CaptionLog : QObject {
    QWidget* window;
    QWidget* bar;
    QStringList captions;
    // Starts true and is ANDed on every title change, so a single change made while the bar was
    // hidden makes it false for good.
    bool barShownThroughout = true;
    CaptionLog(QWidget* w, QWidget* b)
        : window(w)
        , bar(b) {
        // The filter on the window makes its WindowTitleChange events reach eventFilter.
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowTitleChange) {
            captions << window->windowTitle();
            barShownThroughout = barShownThroughout && bar->isVisible();
        }
        // Returning false lets the window still handle every event it was sent.
        return false;
    }
};

} // namespace

// A cancelled open still records one Open request that starts in the application directory, with
// the "bmp" suffix and no file name.
TEST_F(FileOpen, DialogStartsInAppDirWithThePictureFilters) {
    open(std::nullopt);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const core::FileDialogRequest& r = dialogs.asked.first();
    EXPECT_EQ(r.mode, core::FileDialogRequest::Mode::Open);
    EXPECT_EQ(r.directory, appDir.path());
    EXPECT_EQ(r.defaultSuffix, "bmp");
    EXPECT_EQ(r.filterIndex, 0);
    // The filter string holds ";;"-separated entries, and filter index 0 picks the "All" entry.
    EXPECT_EQ(r.filter.split(";;"),
              (QStringList{"All (*.jpg *.jpeg *.bmp *.png *.webp)", "JPEG Image File (*.jpg)",
                           "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)", "PNG Image File (*.png)",
                           "WebP Image File (*.webp)"}));
    EXPECT_TRUE(r.fileName.isEmpty());
    EXPECT_EQ(ws.pageCount(), 0) << "a cancelled dialog makes no page";
}

TEST_F(FileOpen, BitmapBecomesPageNamedAfterTheFileThatClosesWithoutQuestion) {
    window.show();
    const QImage shot = patternImage({120, 90});
    // Zoom 200 set before the open makes the 120 by 90 bitmap show at 240 by 180.
    track->setValue(200);
    open(put("shot.bmp", encodeAs(shot, "BMP")));
    ASSERT_EQ(ws.pageCount(), 1);
    EXPECT_EQ(tabName(0), "shot.bmp");
    EXPECT_EQ(ws.activePage()->PageIcon, 5);
    EXPECT_EQ(image()->AskToSave, 0);
    EXPECT_EQ(image()->picture().image(), shot);
    EXPECT_FALSE(image()->picture().isJpeg());
    EXPECT_EQ(image()->size(), QSize(240, 180)) << "an opened file takes the current zoom";
    EXPECT_EQ(image()->hint(), "Height: 90 pixels  Width: 120 pixels");
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(workspace::screenCursor(), Qt::ArrowCursor);
    EXPECT_TRUE(messages.asked.isEmpty());

    // The hint reaches the first status panel while the pointer rests on the picture.
    QEnterEvent enterEvent({5, 5}, {5, 5}, {5, 5});
    QCoreApplication::sendEvent(image(), &enterEvent);
    EXPECT_EQ(status->panelText(0), "Height: 90 pixels  Width: 120 pixels");
}

// PNG (what the command line and the save command write) and WebP open like bitmaps; a phone's JPEG
// shows the right way up.
TEST_F(FileOpen, PngWebPAndTurnedJpegOpenAsPages) {
    window.show();
    const QImage shot = patternImage({120, 90});
    open(put("shot.png", encodeAs(shot, "PNG")));
    open(put("shot.webp", encodeLosslessWebP(shot)));
    const QImage stored = storedFor(uprightBlocks(), 6);
    open(put("phone.jpg", jpegWithOrientation(stored, 6)));
    // On failure, the texts of any unexpected messages are printed.
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.texts().join(' ').toStdString();
    ASSERT_EQ(ws.pageCount(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tabName(i), i == 0 ? "shot.png" : "shot.webp");
        EXPECT_EQ(ws.page(i)->PageIcon, 5);
        EXPECT_EQ(ws.page(i)->image()->AskToSave, 0);
        EXPECT_EQ(ws.page(i)->image()->picture().image(), shot);
    }
    // The stored JPEG is turned by orientation 6, so the page takes uprightBlocks()'s size, not
    // the stored one.
    EXPECT_EQ(ws.page(2)->image()->picture().size(), uprightBlocks().size());
}

// A text file with a .jpg name shows "Error loading image" in the plain box. A second page,
// "Image1", is still left behind: empty, 1 by 1, with AskToSave 0.
TEST_F(FileOpen, TextFileNamedJpgGivesTheMessageAndLeavesAnEmptyPage) {
    window.show();
    ws.NewImagePage();
    ws.FillImagePage(solid(10, 10), 0);
    // The Ok answer is queued before the open, because the message box comes up during it.
    messages.answer(core::Answer::Ok);
    open(put("notes.jpg", "These are notes, not a picture.\n"));
    EXPECT_EQ(messages.texts(), QStringList{"Error loading image"});
    EXPECT_EQ(messages.asked.first().icon, core::Icon::None) << "the plain message box";
    ASSERT_EQ(ws.pageCount(), 2);
    EXPECT_EQ(tabName(1), "Image1");
    EXPECT_TRUE(image()->picture().isEmpty());
    EXPECT_EQ(image()->AskToSave, 0);
    EXPECT_EQ(image()->size(), QSize(1, 1));
    EXPECT_EQ(ws.activePage()->PageIcon, 0);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(workspace::screenCursor(), Qt::ArrowCursor);
    ws.NewImageDblClick(); // an empty page shows no viewer and says nothing
}

TEST_F(FileOpen, LargeJpegShowsPercentagesWhileItDecodes) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A 2600 by 1800 JPEG is large enough for decoding to report many progress steps.
    const QByteArray jpeg = encodeJpeg(patternImage({2600, 1800}), true);
    const QString path = put("photo.jpg", jpeg);
    // The log is attached just before the open, so only captions set while loading are recorded.
    CaptionLog log(&window, progress);
    open(path);
    ASSERT_EQ(ws.pageCount(), 1);
    EXPECT_EQ(tabName(0), "photo.jpg");
    EXPECT_TRUE(image()->picture().isJpeg());
    EXPECT_EQ(image()->picture().jpegData(), jpeg);
    // The regex keeps captions made only of digits and a percent sign, such as "42%". At least ten
    // must appear, including "100%", and the last caption is the normal title.
    QStringList percents = log.captions.filter(QRegularExpression("^\\d+%$"));
    EXPECT_GE(percents.size(), 10) << log.captions.join(' ').toStdString();
    EXPECT_TRUE(percents.contains("100%"));
    EXPECT_EQ(log.captions.last(), "Pixora Ver6.0");
    EXPECT_TRUE(log.barShownThroughout) << "the progress bar shows while the picture loads";
    EXPECT_FALSE(progress->isVisible()) << "and only then";
    EXPECT_EQ(progress->value(), 100);
}

// The first page is 100 by 60 at 100 %. The zoom of 50 was applied while the second page was
// active, so only the cancelled open brings the first page to 50 by 30.
TEST_F(FileOpen, CancelledSecondOpenResizesTheActivePageToTheZoom) {
    const QImage shot = patternImage({100, 60});
    open(put("first.bmp", encodeAs(shot, "BMP")));
    ws.NewImagePage();
    ws.FillImagePage(solid(10, 10), 0);
    track->setValue(50);      // resizes the second page only
    tabs->setCurrentIndex(0); // the first page is still at 100 %
    ASSERT_EQ(image()->size(), QSize(100, 60));
    open(std::nullopt);
    EXPECT_EQ(image()->size(), QSize(50, 30));
    // The next dialog is preset with the path of the last file opened.
    EXPECT_EQ(dialogs.asked.last().fileName, appDir.file("first.bmp")) << "the dialog offers the last file";
}

// The five failures are a .gif name holding PNG bytes, a half JPEG, an empty file, JPEG bytes
// named .bmp, and a path never written. Each gives one message and leaves an empty page named
// Image0 to Image4 by position.
TEST_F(FileOpen, UnsupportedOrDamagedFilesAllGiveOneMessage) {
    const QByteArray jpeg = encodeJpeg(patternImage({200, 100}));
    const QString files[] = {put("picture.gif", encodeAs(patternImage({8, 8}), "PNG")),
                             put("cut.jpg", jpeg.left(jpeg.size() / 2)), put("empty.bmp", {}),
                             put("photo.bmp", jpeg), appDir.file("vanished.jpg")};
    for (const QString& f : files) {
        // One Ok is queued per open, matching one message per failure.
        messages.answer(core::Answer::Ok);
        open(f);
    }
    EXPECT_EQ(messages.texts(), QStringList(std::size(files), "Error loading image"));
    EXPECT_EQ(ws.pageCount(), int(std::size(files)));
    for (int i = 0; i < ws.pageCount(); ++i) {
        EXPECT_EQ(tabName(i), QStringLiteral("Image%1").arg(i));
        EXPECT_TRUE(ws.page(i)->image()->picture().isEmpty());
    }
}
