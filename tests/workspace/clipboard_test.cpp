// Copying pages to the clipboard and pasting clipboard bitmaps as new pages, also across processes.
#include "OrientedFiles.h"
#include "WorkspaceFixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using workspace::ImageView;

namespace {

// Converts to RGB32 so the format the clipboard hands back cannot by itself decide an equality
// check. An empty clipboard gives a null image, which equals no picture.
QImage clipboardImage() {
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

struct Clipboard : Pages {
    // The 240 by 160 size reappears in the expected status text "Height: 160 pixels  Width: 240
    // pixels".
    QImage picture = patternImage({240, 160});
    // The window is exposed before each test. The clipboard is seeded with known text, so a copy
    // that wrote nothing can be told apart: the text "nothing yet" is still there afterwards.
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QGuiApplication::clipboard()->setText(QStringLiteral("nothing yet"));
    }
    // Simulates a rubber-band drag in the view's own coordinates: press at `from`, move to `to`,
    // release at `to`.
    void dragOn(ImageView* v, QPoint from, QPoint to) {
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        QTest::mouseMove(v, to);
        QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    }
};

// The cross-process test needs both the xcb platform and an xclip executable on PATH. Without them
// it is skipped rather than failed.
bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty();
}

} // namespace

// With no selection band, the copy puts the page's whole picture on the clipboard unchanged.
TEST_F(Clipboard, CopyWithoutBandTakesTheWholePicture) {
    addPage(picture);
    ws.Tbtn05Click();
    EXPECT_EQ(clipboardImage(), picture);
}

// Dragging from (20,30) to (120,80) selects a 100 by 50 rectangle, and the copy takes exactly
// those pixels. It then ends the band, resets SelRect and replaces the stale text in status panel
// 1 with the whole picture's size.
TEST_F(Clipboard, CopyWithBandTakesTheSelectionAndEndsIt) {
    ImageView* view = addPage(picture);
    status->setPanelText(1, "stale");
    dragOn(view, {20, 30}, {120, 80});
    ws.Tbtn05Click();
    EXPECT_TRUE(samePixels(clipboardImage(), picture, QRect(20, 30, 100, 50)));
    EXPECT_FALSE(view->bandShown());
    EXPECT_FALSE(ws.BandShown);
    EXPECT_EQ(ws.SelRect, workspace::SelectionRect{});
    EXPECT_EQ(status->panelText(1), " Height: 160 pixels  Width: 240 pixels ");
    ws.Tbtn05Click();
    EXPECT_EQ(clipboardImage(), picture) << "the next copy takes the whole picture again";
}

// A page filled from JPEG bytes copies its decoded bitmap. The expected image is decoded by Qt
// from the same bytes, so the JPEG loss at quality 80 cannot make the comparison fail.
TEST_F(Clipboard, CopyOfJpegPagePutsItsDecodedBitmap) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG", 80));
    const QImage decoded = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    ws.NewImagePage();
    ws.FillActivePage(workspace::Picture::fromJpeg(jpeg, decoded), 5, 0);
    ws.Tbtn05Click();
    // Checks that the clipboard carries an image type, not only some other data that happens to
    // convert.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasImage());
    EXPECT_EQ(clipboardImage(), decoded);
}

// With no pages, the copy does nothing, so the seeded text survives.
TEST_F(Clipboard, CopyWithoutPagesLeavesTheClipboard) {
    ws.Tbtn05Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "nothing yet");
}

// Three pages already exist, so the pasted one sits at index 3 and is named "Untitled3" after its
// tab position. The zoom stays at 50 on the track and the label, yet the pasted picture keeps its
// natural 240 by 160 size.
TEST_F(Clipboard, PasteNamesByPositionAndShowsNaturalSizeWhateverTheZoom) {
    for (int i = 0; i < 3; ++i)
        addPage(solid(30, 20));
    track->setValue(50);
    status->setPanelText(1, "kept");
    QGuiApplication::clipboard()->setImage(picture);
    ws.Tbtn06Click();
    ASSERT_EQ(ws.pageCount(), 4);
    EXPECT_EQ(tabName(3), "Untitled3");
    EXPECT_EQ(image()->picture().image(), picture);
    EXPECT_EQ(image()->size(), picture.size()) << "shown at its natural size";
    EXPECT_EQ(track->value(), 50);
    EXPECT_EQ(pct->text(), "50%");
    EXPECT_EQ(image()->AskToSave, 1);
    EXPECT_EQ(ws.activePage()->PageIcon, 0);
    EXPECT_EQ(status->panelText(1), "kept") << "the status bar is not changed";
}

// A 4 by 2 ARGB image with one opaque blue pixel and the rest transparent. After the paste, the
// page holds RGB32 pixels: the opaque pixel stays blue and the transparent ones come out white.
TEST_F(Clipboard, PasteIntoNoPagesIsUntitled0AndTransparencyLiesOnWhite) {
    QImage withAlpha(4, 2, QImage::Format_ARGB32);
    withAlpha.fill(Qt::transparent);
    withAlpha.setPixel(0, 0, qRgba(0, 0, 255, 255));
    QGuiApplication::clipboard()->setImage(withAlpha);
    ws.Tbtn06Click();
    ASSERT_EQ(ws.pageCount(), 1);
    EXPECT_EQ(tabName(0), "Untitled0");
    const QImage pasted = image()->picture().image();
    EXPECT_EQ(pasted.format(), QImage::Format_RGB32);
    EXPECT_EQ(QColor(pasted.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(pasted.pixel(3, 1)), QColor(Qt::white));
}

// Neither plain text nor a URL list naming /tmp/picture.bmp, which this test never writes, creates
// a page.
TEST_F(Clipboard, PasteWithoutBitmapDoesNothing) {
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    ws.Tbtn06Click();
    // setMimeData takes ownership of the QMimeData, so it is allocated with new and never deleted
    // here.
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.bmp"))});
    QGuiApplication::clipboard()->setMimeData(files);
    ws.Tbtn06Click();
    EXPECT_EQ(ws.pageCount(), 0);
}

// A picture file copied in a file manager pastes as the picture it holds, turned the way its EXIF
// orientation asks, PNG included; the paste action is offered for it.
TEST_F(Clipboard, PastedPictureFileIsReadAndTurnedUpright) {
    // The JPEG carries orientation 8. The checks below expect uprightBlocks()'s size and the red
    // block at the top left, which holds only if the paste applies the tag.
    QTemporaryDir dir;
    const QString phone = dir.filePath("phone.jpg");
    ASSERT_TRUE(writeFile(phone, jpegWithOrientation(storedFor(uprightBlocks(), 8), 8)));
    const QString png = dir.filePath("shot.png");
    ASSERT_TRUE(writeFile(png, encodeAs(picture, "PNG")));
    // Each file is pasted in turn through its own QMimeData, which the clipboard then owns.
    for (const QString& file : {phone, png}) {
        auto* files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(file)});
        QGuiApplication::clipboard()->setMimeData(files);
        ws.Tbtn06Click();
    }
    ASSERT_EQ(ws.pageCount(), 2);
    EXPECT_EQ(tabName(0), "Untitled0");
    const QImage turned = ws.page(0)->image()->picture().image();
    ASSERT_EQ(turned.size(), uprightBlocks().size());
    // The tolerance of 16 around 230 absorbs JPEG loss. Red at (8,8) and blue at (40,8) show the
    // picture was turned, not just decoded.
    EXPECT_LE(qAbs(qRed(turned.pixel(8, 8)) - 230), 16) << "the red block is at the top left";
    EXPECT_LE(qAbs(qBlue(turned.pixel(40, 8)) - 230), 16);
    // PNG is lossless, so the second page must match the picture exactly.
    EXPECT_EQ(ws.page(1)->image()->picture().image(), picture);
    EXPECT_EQ(ws.page(1)->image()->AskToSave, 1);
}

TEST_F(Clipboard, AnotherProcessReadsTheCopyAndPastesIntoUs) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display and xclip";
    addPage(picture);
    ws.Tbtn05Click();
    // We own the clipboard, so our event loop must keep running while the other process reads it.
    QProcess reader;
    // qWaitFor processes events between its polls, for up to 15 seconds, so our process can answer
    // xclip's request for the image/png conversion.
    reader.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 15000));
    // On failure, xclip's error output is shown with the exit code.
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QImage read =
        QImage::fromData(reader.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(read, picture);

    // Now the other process owns the clipboard with a picture of its own.
    QTemporaryDir dir;
    // An odd 77 by 33 mirrored picture differs from the page's picture, so a match proves the
    // paste came from xclip.
    const QImage theirs = patternImage({77, 33}).mirrored(true, false);
    ASSERT_TRUE(theirs.save(dir.filePath("theirs.png")));
    QProcess owner;
    // With -quiet, xclip stays in the foreground and keeps serving the file as image/png until it
    // is killed.
    owner.start(QStringLiteral("xclip"),
                {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", dir.filePath("theirs.png")});
    ASSERT_TRUE(owner.waitForStarted());
    // The paste waits until Qt has noticed the loss of ownership and the new owner offers an
    // image. Pasting earlier could still read our own copy.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return !QGuiApplication::clipboard()->ownsClipboard() &&
                   QGuiApplication::clipboard()->mimeData()->hasImage();
        },
        15000));
    ws.Tbtn06Click();
    // Killing xclip and waiting reaps the process before the checks.
    owner.kill();
    owner.waitForFinished();
    ASSERT_EQ(ws.pageCount(), 2);
    EXPECT_EQ(tabName(1), "Untitled1");
    // The pasted page is the second one, named by its position and holding xclip's picture.
    EXPECT_EQ(image()->picture().image(), theirs.convertToFormat(QImage::Format_RGB32));
}
