// Reading picture files: every kind the program reads, progress while a JPEG decodes, and every kind of
// broken or oversized file refused without harm.
#include "OrientedFiles.h"
#include "PictureFiles.h"
#include "workspace/JpegDecoder.h"
#include "workspace/PictureFile.h"
#include "workspace/PictureMemory.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>

using workspace::loadPictureFile;
using workspace::ProgressStage;

namespace {

// Iterates over a's size and reads the same positions in b, so callers must make sure b is at
// least as large. Alpha is not compared.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// A CMYK JPEG as print workflows write it (Adobe marker, inverted ink values).
QByteArray cmykJpeg(const QImage& rgb) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // jpeg_std_error reports failures through libjpeg's default handler, which exits the process,
    // so this helper needs input that encodes.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // With a null buffer, jpeg_mem_dest has libjpeg allocate the output with malloc. It is
    // released with free() after the bytes are copied into the QByteArray.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = rgb.width();
    cinfo.image_height = rgb.height();
    // The component count and colour space must be set before jpeg_set_defaults, because the
    // defaults are chosen from in_color_space.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // Quality 95 keeps the loss small enough for the 12-step tolerance in
    // SoundFilesOfEveryKindLoad. TRUE forces baseline quantisation tables.
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(rgb.width() * 4);
    // Each jpeg_write_scanlines call advances next_scanline by the one row given.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, int(cinfo.next_scanline));
            // Black ink takes the brightest channel's shortfall. For example, (128, 128, 128)
            // gives k = 127, and each colour ink is (255 - 128 - 127) * 255 / 128 = 0.
            const int k = 255 - std::max({qRed(p), qGreen(p), qBlue(p)});
            // A pure black pixel (k = 255) would divide by zero, so its colour inks are set to 0.
            // Red (255, 0, 0) gives k = 0, cyan 0, magenta 255 and yellow 255.
            auto ink = [k](int v) { return k == 255 ? 0 : (255 - v - k) * 255 / (255 - k); };
            // Inverted, as Adobe writes them: 255 means no ink.
            row[x * 4 + 0] = 255 - ink(qRed(p));
            row[x * 4 + 1] = 255 - ink(qGreen(p));
            row[x * 4 + 2] = 255 - ink(qBlue(p));
            // The black channel is stored inverted as well, so it holds the brightest channel's
            // value.
            row[x * 4 + 3] = 255 - k;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    free(out);
    return bytes;
}

struct Files : ::testing::Test {
    QTemporaryDir dir;
    // EXPECT_TRUE rather than ASSERT lets the caller go on and see the loader's own failure on a
    // file that could not be written.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // Keeps the size refusals fast and the same on every machine.
    void SetUp() override { workspace::setPictureByteBudget(64 << 20); }
    // Setting the budget back to 0 keeps the 64 MiB limit from reaching tests outside this
    // fixture.
    void TearDown() override { workspace::setPictureByteBudget(0); }
};

} // namespace

TEST(PictureFileKind, ChosenByExtensionOnly) {
    using K = workspace::PictureFileKind;
    // Extensions match regardless of case, and both .jpg and .JPEG name a JPEG.
    EXPECT_EQ(workspace::pictureFileKind("/a/photo.jpg"), K::Jpeg);
    EXPECT_EQ(workspace::pictureFileKind("/a/photo.JPEG"), K::Jpeg);
    EXPECT_EQ(workspace::pictureFileKind("/a/shot.Bmp"), K::Bitmap);
    EXPECT_EQ(workspace::pictureFileKind("/a/shot.png"), K::Png);
    EXPECT_EQ(workspace::pictureFileKind("/a/shot.WebP"), K::WebP);
    EXPECT_EQ(workspace::pictureFileKind("/a/shot.gif"), K::Unsupported);
    // A name without a dot has no extension, even if it ends in "jpg".
    EXPECT_EQ(workspace::pictureFileKind("/a/jpg"), K::Unsupported);
}

TEST_F(Files, SoundFilesOfEveryKindLoad) {
    const QImage pattern = patternImage({123, 77});
    const QImage gray = pattern.convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char* name;
        QByteArray bytes;
        QImage expected;
        int tolerance;
        bool jpeg;
    };
    const QByteArray baseline = encodeJpeg(pattern);
    const QByteArray progressive = encodeJpeg(pattern, true);
    // The baseline, progressive and gray JPEGs must match Qt's own decode of the same bytes
    // exactly. The CMYK one is compared with the source pattern, within 12 per channel. The
    // indexed bitmap is compared with the palette-reduced pattern, because the palette changes the
    // colours.
    const Case cases[] = {
        {"baseline.jpg", baseline, QImage::fromData(baseline, "JPG"), 0, true},
        {"progressive.JPEG", progressive, QImage::fromData(progressive, "JPG"), 0, true},
        {"gray.jpg", encodeJpeg(gray), QImage::fromData(encodeJpeg(gray), "JPG"), 0, true},
        {"print.jpg", cmykJpeg(pattern), pattern, 12, true},
        {"shot.bmp", encodeAs(pattern, "BMP"), pattern, 0, false},
        {"indexed.BMP", encodeAs(pattern.convertToFormat(QImage::Format_Indexed8), "BMP"),
         pattern.convertToFormat(QImage::Format_Indexed8), 0, false},
        {"shot.png", encodeAs(pattern, "PNG"), pattern, 0, false},
        {"shot.webp", encodeLosslessWebP(pattern), pattern, 0, false},
    };
    for (const Case& c : cases) {
        const auto load = loadPictureFile(put(c.name, c.bytes));
        ASSERT_TRUE(load.ok) << c.name << ": " << load.error.toStdString();
        const QImage& got = load.picture.image();
        EXPECT_EQ(got.format(), QImage::Format_RGB32) << c.name;
        ASSERT_EQ(got.size(), pattern.size()) << c.name;
        EXPECT_LE(largestChannelDifference(got, c.expected.convertToFormat(QImage::Format_RGB32)),
                  c.tolerance)
            << c.name;
        // Only the JPEG kinds keep their original compressed bytes. All other kinds report isJpeg
        // false.
        EXPECT_EQ(load.picture.isJpeg(), c.jpeg) << c.name;
        if (c.jpeg) {
            EXPECT_EQ(load.picture.jpegData(), c.bytes) << c.name << ": kept compressed";
        }
    }
}

// Phones store pictures as the sensor saw them and name the turn in EXIF: every orientation shows the
// right way up, from JPEG (where the picture stays a JPEG picture with its bytes) and from PNG.
TEST_F(Files, ExifOrientationsOneToEightShowTheRightWayUp) {
    const QImage upright = uprightBlocks();
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        // storedFor gives the pixels as saved for orientation o. Loading must undo the turn, so
        // the upright size is checked first.
        const QImage stored = storedFor(upright, o);
        const QByteArray jpeg = jpegWithOrientation(stored, o);
        const auto fromJpeg = loadPictureFile(put(QStringLiteral("phone%1.jpg").arg(o), jpeg));
        ASSERT_TRUE(fromJpeg.ok) << fromJpeg.error.toStdString();
        ASSERT_EQ(fromJpeg.picture.size(), upright.size());
        // Block centres, clear of the JPEG's softened block edges.
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 3; ++bx) {
                // The blocks form a 3 by 2 grid of 16-pixel squares. Sampling 8 pixels in stays
                // clear of their edges, and 16 steps of tolerance absorb the JPEG loss.
                const QPoint c(bx * 16 + 8, by * 16 + 8);
                const QRgb got = fromJpeg.picture.image().pixel(c), want = upright.pixel(c);
                EXPECT_LE(std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                    std::abs(qBlue(got) - qBlue(want))}),
                          16)
                    << "block " << bx << "," << by;
            }
        EXPECT_TRUE(fromJpeg.picture.isJpeg());
        // The pixels are turned upright, but the JPEG bytes are kept exactly as written,
        // orientation tag included.
        EXPECT_EQ(fromJpeg.picture.jpegData(), jpeg);

        const auto fromPng =
            loadPictureFile(put(QStringLiteral("phone%1.png").arg(o), pngWithOrientation(stored, o)));
        ASSERT_TRUE(fromPng.ok) << fromPng.error.toStdString();
        // PNG is lossless, so the turned picture must equal the upright one exactly.
        EXPECT_EQ(fromPng.picture.image(), upright);
    }
}

TEST_F(Files, BrokenOrOversizedFilesAreRefusedWithAnEmptyPicture) {
    const QImage pattern = patternImage({160, 120});
    const QByteArray baseline = encodeJpeg(pattern);
    const QByteArray progressive = encodeJpeg(pattern, true);
    const QByteArray bitmap = encodeAs(pattern, "BMP");
    // The offset of the first start-of-scan marker. Keeping the bytes before it leaves all the
    // headers and no compressed data.
    const int scanStart = int(baseline.indexOf(QByteArray("\xff\xda", 2)));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Mismatched content fails because the kind comes from the extension alone: a BMP named .jpg,
    // a JPEG named .bmp, and PNG data named .bmp or .gif are all refused. 65535 is past
    // kJpegMaxSide. 5000x5000 at 4 bytes per RGB32 pixel is 100,000,000 bytes, over the 64 MiB
    // budget.
    const Case cases[] = {
        {"empty.jpg", {}},
        {"notes.jpg", "Meeting notes, not a picture at all.\r\n"},
        {"half.jpg", baseline.left(baseline.size() / 2)},
        {"header-only.jpg", baseline.left(scanStart)},
        {"no-end.jpg", baseline.left(baseline.size() - 40)},
        {"progressive-cut.jpg", progressive.left(progressive.size() * 3 / 5)},
        {"garbled.jpg", garbled(baseline, 7)},
        {"bitmap-inside.jpg", bitmap},
        {"photo.bmp", baseline},
        {"png-inside.bmp", encodeAs(pattern, "PNG")},
        {"too-wide.jpg", withFrameSize(baseline, 65535, 16)},
        {"over-budget.jpg", withFrameSize(baseline, 5000, 5000)},
        {"zero-height.jpg", withFrameSize(baseline, 160, 0)},
        {"half.bmp", bitmap.left(bitmap.size() / 2)},
        {"huge.bmp", bitmapHeader(100000, 100000)},
        {"negative-width.bmp", bitmapHeader(-40, 30)},
        {"zero.bmp", bitmapHeader(0, 0)},
        {"picture.gif", encodeAs(pattern, "PNG")},
        {"cut.png", encodeAs(pattern, "PNG").left(400)},
        {"photo.png", baseline},
        {"cut.webp", encodeLosslessWebP(pattern).chopped(encodeLosslessWebP(pattern).size() / 2)},
    };
    for (const Case& c : cases) {
        const auto load = loadPictureFile(put(c.name, c.bytes));
        // A refusal must leave no partial picture and must always explain itself.
        EXPECT_FALSE(load.ok) << c.name;
        EXPECT_TRUE(load.picture.isEmpty()) << c.name;
        EXPECT_FALSE(load.error.isEmpty()) << c.name;
    }
    EXPECT_FALSE(loadPictureFile(dir.filePath("missing.jpg")).ok);
    EXPECT_FALSE(loadPictureFile(dir.path()).ok) << "a folder";
}

TEST_F(Files, LargestSideIsTheJpegLimit) {
    EXPECT_EQ(workspace::kJpegMaxSide, 65500);
    QString error;
    // One column past the limit is enough for decodeJpeg to return a null image and fill the
    // error.
    EXPECT_TRUE(workspace::decodeJpeg(withFrameSize(encodeJpeg(patternImage({16, 16})), 65501, 8), {}, &error)
                    .isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Files, RandomDamageNeverCrashesAndNeverHalfLoads) {
    const QImage pattern = patternImage({64, 48});
    const QByteArray sources[] = {encodeJpeg(pattern), encodeJpeg(pattern, true), encodeAs(pattern, "BMP")};
    // A fixed seed makes every run apply the same damage, so a failure can be reproduced.
    QRandomGenerator rng(20240601);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 600; ++round) {
        const int which = round % 3;
        QByteArray bytes = sources[which];
        switch (rng.bounded(3)) {
        case 0: // flip a few bytes anywhere
            // bounded(8) returns 0..7, so each round overwrites 1 to 8 random bytes.
            for (int i = 0, n = 1 + rng.bounded(8); i < n; ++i)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
            break;
        case 1: // cut short
            bytes.truncate(rng.bounded(int(bytes.size())));
            break;
        default: // splice a repeated chunk
            // Up to 64 bytes copied from a random offset (fewer near the end, where mid is cut
            // short) are inserted at another random offset.
            bytes.insert(rng.bounded(int(bytes.size())), bytes.mid(rng.bounded(int(bytes.size())), 64));
            break;
        }
        // The extension follows the source, so each damaged file reaches its own decoder.
        const auto load = loadPictureFile(put(which == 2 ? "fuzz.bmp" : "fuzz.jpg", bytes));
        // Success and a non-empty picture must always go together. Any other result is a
        // half-loaded file.
        EXPECT_EQ(load.ok, !load.picture.isEmpty()) << "round " << round;
        (load.ok ? loaded : refused)++;
    }
    // Enough refusals show that the damage really reaches the decoders rather than being ignored.
    EXPECT_GT(refused, 100);
}

TEST_F(Files, JpegReportsRisingPercentagesWhileItDecodes) {
    workspace::setPictureByteBudget(0);
    const QImage big = patternImage({2400, 1600});
    for (bool progressive : {false, true}) {
        QList<QPair<ProgressStage, int>> reports;
        const auto load =
            loadPictureFile(put("big.jpg", encodeJpeg(big, progressive)), [&](ProgressStage s, int p) {
                reports.append({s, p});
            });
        ASSERT_TRUE(load.ok);
        ASSERT_GE(reports.size(), 3);
        EXPECT_EQ(reports.first().first, ProgressStage::Starting);
        EXPECT_EQ(reports.last().first, ProgressStage::Ending);
        int previous = -1, running = 0, early = 0;
        // The first and last reports are the start and end stages, so only the reports between
        // them are checked as running percentages.
        for (qsizetype i = 1; i + 1 < reports.size(); ++i) {
            ASSERT_EQ(reports[i].first, ProgressStage::Running);
            EXPECT_GT(reports[i].second, previous) << "percentages only rise";
            previous = reports[i].second;
            ++running;
            early += previous < 80;
        }
        EXPECT_EQ(previous, 100);
        // At least 20 steps is a floor for both baseline and progressive decoding.
        EXPECT_GE(running, 20) << (progressive ? "progressive" : "baseline");
        // A progressive file spends most of its time before the first row comes out; that phase reports.
        EXPECT_GE(early, 15) << (progressive ? "progressive" : "baseline");
    }
}

TEST_F(Files, FailedDecodeStillEndsItsProgress) {
    QList<ProgressStage> stages;
    // 2000 bytes of a 300x300 JPEG breaks off inside the compressed data.
    const auto load = loadPictureFile(put("cut.jpg", encodeJpeg(patternImage({300, 300})).left(2000)),
                                      [&](ProgressStage s, int) { stages.append(s); });
    EXPECT_FALSE(load.ok);
    ASSERT_FALSE(stages.isEmpty());
    // Even a failed decode brackets its reports with Starting and Ending, so a progress display
    // does not stay open.
    EXPECT_EQ(stages.first(), ProgressStage::Starting);
    EXPECT_EQ(stages.last(), ProgressStage::Ending);
}

TEST_F(Files, ProgressiveCoefficientsShareTheBudgetWithThePixels) {
    // 45.6 MB of pixels fit the 64 MB budget; a progressive file also needs its ~34 MB of coefficients.
    const QImage big = patternImage({3800, 3000});
    // Only the progressive file is expected to exceed the budget.
    EXPECT_TRUE(loadPictureFile(put("baseline.jpg", encodeJpeg(big, false, 50))).ok);
    const QString path = put("progressive.jpg", encodeJpeg(big, true, 50));
    const auto progressive = loadPictureFile(path);
    EXPECT_FALSE(progressive.ok);
    EXPECT_TRUE(progressive.picture.isEmpty());
    // 128 MiB holds the 45.6 MB of pixels plus about 34 MB of coefficients, while 64 MiB (67.1 MB)
    // does not.
    workspace::setPictureByteBudget(128 << 20);
    EXPECT_TRUE(loadPictureFile(path).ok) << "with room for both it loads";
}
