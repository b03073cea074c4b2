/*
 * Tests the page save command and the JPEG encoder behind it. The SavePage fixture queues a path
 * for the scripted file dialog, runs FileSaveAs1Execute, checks the returned SaveOutcome and reads
 * back the bytes on disk, while the scripted message boxes take queued answers and record each
 * warning. The written format follows the typed extension in any letter case, and a name without
 * an extension is written as JPEG. An opened JPEG saved as JPEG keeps its own bytes. The failure
 * tests check that a refused or failed write leaves the page caption, its AskToSave mark, the last
 * save folder and any old file as they were, and adds no file of its own.
 */
#include "FullDisk.h"
#include "JpegInfo.h"
#include "OutputFixture.h"
#include "SmallDisk.h"
#include "core/AppPaths.h"
#include "output/JpegEncoder.h"
#include "output/PictureWriter.h"

#include <QDir>
#include <QFileInfo>

using output::SaveOutcome;

namespace {

// The same text is expected for every failed write and for saving with no page.
const QString kNothingToSave = QStringLiteral("앗! 저장할 이미지가 없습니다..!");

struct SavePage : OutputFixture {
    // Saves the active page under `name` in a scratch folder and returns the bytes on disk.
    QByteArray saveAs(const QString& name, SaveOutcome expected = SaveOutcome::Saved) {
        // The dialog answer has to be queued before the command asks for it.
        files.answer(appDir.file(name));
        EXPECT_EQ(commands.FileSaveAs1Execute(), expected) << name.toStdString();
        return readAll(appDir.file(name));
    }
    ScriptedMessages messages;
    ScriptedFileDialogs files;
};

TEST(JpegEncoder, WritesBaselineFourTwoZeroAtQualityNinetyInTheRightColours) {
    QImage image(97, 61, QImage::Format_RGB32); // odd sizes: partial MCUs at the edges
    image.fill(QColor(200, 30, 40));
    // A blue 30 by 20 corner on red, so a swap of the red and blue channels shows in the checks
    // below.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixelColor(x, y, QColor(20, 60, 220));
    // With 4:2:0 sampling each MCU covers 16 by 16 pixels. 97 = 6·16 + 1 and 61 = 3·16 + 13, so
    // the last MCU column is 1 pixel wide and the last row 13 pixels high.
    const QByteArray bytes = output::encodeJpeg(image);
    const JpegInfo info = JpegInfo::of(bytes);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.frameMarker, 0xC0); // baseline
    EXPECT_EQ(info.components, 3);     // 24-bit colour
    // 0x22 gives luma two samples each way and 0x11 one for each chroma component, which is 4:2:0.
    EXPECT_EQ(info.sampling, (QList<int>{0x22, 0x11, 0x11}));
    ASSERT_EQ(info.lumaTable.size(), 64);
    // With the usual quality scaling of 200 − 2·90 = 20 percent, (16·20 + 50) / 100 = 3 and (99·20
    // + 50) / 100 = 20.
    EXPECT_EQ(info.lumaTable.first(), 3); // 16 scaled for quality 90
    EXPECT_EQ(info.lumaTable.last(), 20); // 99 scaled for quality 90

    const QImage back = QImage::fromData(bytes);
    ASSERT_EQ(back.size(), image.size());
    // (80, 50) lies in the red area and (8, 8) inside the blue corner. A tolerance of 6 levels
    // absorbs the lossy compression.
    const QColor red = back.pixelColor(80, 50), blue = back.pixelColor(8, 8);
    EXPECT_NEAR(red.red(), 200, 6);
    EXPECT_NEAR(red.blue(), 40, 6);
    EXPECT_NEAR(blue.blue(), 220, 6);
    EXPECT_NEAR(blue.red(), 20, 6);
}

TEST(JpegEncoder, RefusesWhatJpegCannotHold) {
    // A null image and one wider than kJpegMaxSide both give empty bytes.
    EXPECT_TRUE(output::encodeJpeg(QImage()).isEmpty());
    EXPECT_TRUE(output::encodeJpeg(QImage(output::kJpegMaxSide + 1, 1, QImage::Format_RGB32)).isEmpty());
    QImage mono(8, 8, QImage::Format_Mono); // other formats go through a conversion
    mono.fill(1);
    EXPECT_TRUE(OutputFixture::isJpeg(output::encodeJpeg(mono)));
}

TEST_F(SavePage, ContentFollowsTheExtensionWhateverItsCase) {
    enum Kind { Jpeg, Bmp, Png };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {{"x.jpg", Jpeg}, {"x.JPG", Jpeg}, {"x.jpeg", Jpeg}, {"x.Jpeg", Jpeg}, {"x.bmp", Bmp},
                 {"x.BMP", Bmp},  {"x.png", Png},  {"x.PNG", Png},   {"noext", Jpeg},  {"a.jpg.bmp", Bmp}};
    // A captured page (a bitmap) and a page opened from a JPEG file, each with pixels that show a
    // wrong decoder or a second compression.
    QImage pattern(64, 48, QImage::Format_RGB32);
    // The channels stay in range, at most 4·63 = 252, 5·47 = 235 and 2·(63 + 47) = 220, and they
    // change from pixel to pixel.
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const QByteArray original = jpegOf(pattern);
    // Decoded once, so the lossless checks for the opened page compare against the pixels the JPEG
    // decodes to.
    const QImage originalPixels = QImage::fromData(original).convertToFormat(QImage::Format_RGB32);
    // The first round saves a captured bitmap page, the second a page opened from the JPEG. Each
    // case writes the same file name again.
    for (const bool opened : {false, true}) {
        if (opened)
            addFromJpeg(original);
        else
            addCaptured(pattern);
        const QImage pixels = opened ? originalPixels : pattern;
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (opened ? " (opened JPEG)" : " (captured)");
            const QByteArray bytes = saveAs(QString::fromLatin1(c.name));
            EXPECT_EQ(isJpeg(bytes), c.kind == Jpeg) << what;
            EXPECT_EQ(isBmp(bytes), c.kind == Bmp) << what;
            EXPECT_EQ(bytes.startsWith("\x89PNG\r\n\x1a\n"), c.kind == Png) << what;
            const QImage back = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
            // An opened JPEG saved as JPEG is written as its own file bytes with no second
            // compression. A captured page is encoded with encodeJpeg. PNG and BMP must reproduce
            // the pixels exactly.
            if (c.kind == Jpeg && opened)
                EXPECT_EQ(bytes, original) << what << ": the JPEG file's own bytes";
            else if (c.kind == Jpeg)
                EXPECT_EQ(back,
                          QImage::fromData(output::encodeJpeg(pattern)).convertToFormat(QImage::Format_RGB32))
                    << what;
            else
                EXPECT_EQ(back, pixels) << what << ": lossless";
            // The caption becomes the bare file name, without its folder.
            EXPECT_EQ(activeCaption(), QFileInfo(c.name).fileName());
        }
    }
}

TEST(PictureFormats, OtherExtensionsKeepThePicturesOwnFormat) {
    const workspace::Picture bitmap = workspace::Picture::fromBitmap(QImage(4, 4, QImage::Format_RGB32));
    // gif is not a save type, so the picture keeps its own format: BMP for a bitmap, and JPEG for
    // a picture made from JPEG bytes (here only the start-of-image marker).
    EXPECT_EQ(output::formatForName(bitmap, "a.gif"), output::PictureFormat::Bmp);
    const workspace::Picture jpeg =
        workspace::Picture::fromJpeg("\xff\xd8", QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(output::formatForName(jpeg, "a.gif"), output::PictureFormat::Jpeg);
    // A known extension wins over the picture's own format, in any letter case.
    EXPECT_EQ(output::formatForName(jpeg, "a.Png"), output::PictureFormat::Png);
    // The extension is taken from the last path part only, so a folder ending in .png gives none.
    EXPECT_EQ(output::formatForExtension("dir.png/file"), std::nullopt);
}

TEST_F(SavePage, DialogOffersTheStampInTheCaptureFolderThenTheLastFolder) {
    addCaptured(solid(Qt::red));
    QDir(appDir.path()).mkpath("other");
    files.answer(appDir.file("other/first.jpg"));
    // The first save names a file in "other", which then becomes the last folder.
    commands.FileSaveAs1Execute();
    files.answer(std::nullopt);
    commands.FileSaveAs1Execute();

    ASSERT_EQ(files.asked.size(), 2);
    const core::FileDialogRequest& first = files.asked[0];
    EXPECT_EQ(first.mode, core::FileDialogRequest::Mode::Save);
    // The first proposal is a time-stamped JPEG name in the capture folder, with overwrite
    // confirmation on.
    EXPECT_EQ(first.fileName, "2025-03-14 PM 02-05-09.jpg");
    EXPECT_EQ(first.directory, core::AppPaths::captureImageFolder());
    EXPECT_EQ(first.defaultSuffix, "jpg");
    EXPECT_TRUE(first.confirmOverwrite);
    EXPECT_EQ(first.filter,
              "All (*.jpg *.jpeg *.bmp *.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
              "Bitmaps (*.bmp);;PNG Image File (*.png)");
    // The second request starts in the previous save's folder, with a trailing slash, and
    // LastSaveFolder holds the same string.
    EXPECT_EQ(files.asked[1].directory, appDir.file("other/"));
    EXPECT_EQ(commands.LastSaveFolder, appDir.file("other/"));
}

TEST_F(SavePage, CancelStillMarksThePage) {
    addFromJpeg(jpegOf(solid(Qt::blue)));
    ASSERT_EQ(pages.ActivePageImage()->AskToSave, 0);
    files.answer(std::nullopt);
    EXPECT_EQ(commands.FileSaveAs1Execute(), SaveOutcome::Cancelled);
    // Cancelling still sets AskToSave from 0 to 1, but leaves the caption and the last folder
    // alone.
    EXPECT_EQ(pages.ActivePageImage()->AskToSave, 1);
    EXPECT_EQ(activeCaption(), "Image0");
    EXPECT_TRUE(commands.LastSaveFolder.isEmpty());
}

TEST_F(SavePage, WriteFailureKeepsNameAndMarkAndAnyOldFile) {
    addFromJpeg(jpegOf(solid(Qt::blue)));
    QDir(appDir.path()).mkpath("taken.jpg"); // a folder where the file should go
    // One Ok for each of the two failure messages.
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    // A missing folder and a folder standing in the file's place both fail.
    saveAs("missing/x.jpg", SaveOutcome::Failed);
    saveAs("taken.jpg", SaveOutcome::Failed);
    EXPECT_EQ(messages.texts(), QStringList({kNothingToSave, kNothingToSave}));
    EXPECT_EQ(activeCaption(), "Image0");
    // AskToSave stays 0 here, unlike after a cancel.
    EXPECT_EQ(pages.ActivePageImage()->AskToSave, 0);
    EXPECT_TRUE(commands.LastSaveFolder.isEmpty());
    // Saving does not create a missing folder.
    EXPECT_FALSE(QFileInfo::exists(appDir.file("missing")));
}

// A small picture fits in any write buffer, so its failure shows only when the data is flushed.
TEST_F(SavePage, FullDiskKeepsTheOldFileAndThePageAsTheyWere) {
    // 700 bytes of 'o' stand in for an earlier file that must survive the failed save.
    const QByteArray old(700, 'o');
    QFile file(appDir.file("x.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    addCaptured(solid(Qt::red, 8, 8));
    messages.answer(core::Answer::Ok);
    {
        // Scoped so that only this save runs under FullDisk.
        FullDisk full;
        saveAs("x.jpg", SaveOutcome::Failed);
    }
    EXPECT_EQ(messages.texts(), QStringList{kNothingToSave});
    EXPECT_EQ(readAll(appDir.file("x.jpg")), old);
    EXPECT_EQ(activeCaption(), "Image0");
    EXPECT_TRUE(commands.LastSaveFolder.isEmpty());
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"x.jpg"}));
}

// The same on a real full disk (a tmpfs with no room left): ENOSPC rather than a size limit.
TEST_F(SavePage, ARealFullDiskKeepsTheOldFileAndThePageAsTheyWere) {
    // A 64 KiB disk. After fill(), the listing below expects a file named "filler" besides x.jpg.
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QByteArray old(700, 'o');
    QFile file(disk.filePath("x.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    disk.fill();
    addCaptured(solid(Qt::red, 64, 64));
    messages.answer(core::Answer::Ok);
    files.answer(disk.filePath("x.jpg"));
    EXPECT_EQ(commands.FileSaveAs1Execute(), SaveOutcome::Failed);
    EXPECT_EQ(messages.texts(), QStringList{kNothingToSave});
    EXPECT_EQ(readAll(disk.filePath("x.jpg")), old);
    EXPECT_EQ(activeCaption(), "Image0");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "x.jpg"}));
}

TEST_F(SavePage, OverwriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    QFile old(appDir.file("x.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 1 MiB of 'z' is far longer than an 8 by 8 BMP, so a write without truncation would leave a
    // tail of z's that the check below catches.
    old.write(QByteArray(1 << 20, 'z')); // longer than the new file
    old.close();
    addCaptured(solid(Qt::red, 8, 8));
    const QByteArray bytes = saveAs("x.bmp");
    EXPECT_TRUE(isBmp(bytes));
    EXPECT_FALSE(bytes.contains("zzzz"));
    // Only x.bmp remains, with no temporary file beside it.
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::Files), QStringList({"x.bmp"}));
}

TEST_F(SavePage, EmptyPictureWarnsInItsOwnFormatAndFailsAsJpeg) {
    pages.NewImagePage();
    pages.FillImagePage(QImage(), 2); // an area capture left without confirmation
    const QString bmp = appDir.file("empty.bmp");
    // Two messages follow, one for each save.
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    // Saving the empty page as BMP gives InvalidPicture and a warning naming the path. The caption
    // is still renamed, though no file is written.
    saveAs("empty.bmp", SaveOutcome::InvalidPicture);
    EXPECT_EQ(messages.asked.last().text, "Error saving file," + bmp);
    EXPECT_EQ(messages.asked.last().icon, core::Icon::Warning);
    EXPECT_EQ(activeCaption(), "empty.bmp");
    EXPECT_FALSE(QFileInfo::exists(bmp));

    // The same empty page saved as JPEG fails with the general message and keeps the caption from
    // the BMP attempt.
    saveAs("empty.jpg", SaveOutcome::Failed);
    EXPECT_EQ(messages.asked.last().text, kNothingToSave);
    EXPECT_EQ(activeCaption(), "empty.bmp");
}

TEST_F(SavePage, WithoutPagesOnlyTheMessage) {
    messages.answer(core::Answer::Ok);
    // With no page, the command only shows the message and opens no dialog.
    EXPECT_EQ(commands.FileSaveAs1Execute(), SaveOutcome::NoPage);
    EXPECT_EQ(messages.texts(), QStringList{kNothingToSave});
    EXPECT_TRUE(files.asked.isEmpty());
}

} // namespace
