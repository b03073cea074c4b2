// The encoders that work on every core must give files any decoder reads as the plain ones.
#include "output/JpegEncoder.h"
#include "output/PngEncoder.h"
#include "output/plain/PngRows.h"

#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Flat areas, edges, gradients and noise: every path of the encoders (long matches, literals,
// pieces that do not compress and are stored).
QImage mixedPicture(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (y < size.height() / 3)
                line[x] = (x / 40 + y / 40) % 2 ? qRgb(250, 250, 250) : qRgb(20, 60, 200);
            else if (y < 2 * size.height() / 3)
                line[x] = qRgb(x & 255, y & 255, (x * y) & 255);
            else
                line[x] = random.generate() | 0xff000000u;
        }
    }
    return image;
}

QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

const QSize kSizes[] = {{1, 1}, {17, 3}, {640, 480}, {1920, 1080}, {23000, 9}, {3, 2000}};

TEST(ParallelEncoders, PngDecodesToTheSamePixels) {
    quint32 seed = 1;
    for (const QSize size : kSizes) {
        for (int threads : {1, 2, 5}) {
            const QImage picture = mixedPicture(size, seed++);
            const QByteArray png = output::encodePng(picture, threads);
            ASSERT_FALSE(png.isEmpty());
            EXPECT_EQ(decoded(png), picture) << size.width() << "x" << size.height() << " on " << threads;
        }
    }
    // A flat screen compresses to a small fraction.
    QImage flat(1920, 1080, QImage::Format_RGB32);
    flat.fill(qRgb(30, 90, 160));
    EXPECT_LT(output::encodePng(flat).size(), 100 * 1024);
    // So do rows longer than one compressed piece.
    QImage wide(30000, 4, QImage::Format_RGB32);
    wide.fill(qRgb(30, 90, 160));
    const QByteArray widePng = output::encodePng(wide);
    EXPECT_EQ(decoded(widePng), wide);
    EXPECT_LT(widePng.size(), 30000 * 3 * 4 / 20);
    EXPECT_TRUE(output::encodePng(QImage()).isEmpty());
}

TEST(ParallelEncoders, JpegBandsDecodeLikeTheOneThreadEncoder) {
    quint32 seed = 100;
    for (const QSize size :
         {QSize(16, 16), QSize(33, 47), QSize(1920, 1080), QSize(1000, 3001), QSize(5000, 40)}) {
        for (int quality : {90, 35}) {
            const QImage picture = mixedPicture(size, seed++);
            const QByteArray parallel = output::encodeJpegParallel(picture, quality, 3);
            ASSERT_TRUE(parallel.startsWith("\xff\xd8")) << size.width() << "x" << size.height();
            EXPECT_EQ(decoded(parallel), decoded(output::encodeJpeg(picture, quality)))
                << size.width() << "x" << size.height() << " q" << quality;
        }
    }
    EXPECT_TRUE(output::encodeJpegParallel(QImage(70000, 2, QImage::Format_RGB32)).isEmpty());
}

// Rows that arrive band by band while the encoders run (the command line's screen reading): the files
// are the same as from the whole picture, and rows that never come end the encoding with a failure
// rather than a wait without end or a picture of unread memory.
TEST(ParallelEncoders, RowsArrivingLateGiveTheSameFilesAndMissingRowsFail) {
    const QImage picture = mixedPicture(QSize(700, 530), 7);
    const auto encodeArriving = [&](bool png, int stopAt) {
        output::RowGate gate;
        const output::PixelRows rows{picture.constBits(), picture.bytesPerLine(), picture.width(),
                                     picture.height(), &gate};
        std::vector<unsigned char> bytes;
        bool ok = false;
        std::thread encoder([&] {
            ok = png ? output::encodePngRows(rows, 2, &bytes) : output::encodeJpegRows(rows, 90, 2, &bytes);
        });
        for (int ready = 48; ready < stopAt; ready += 48) {
            QThread::msleep(2);
            gate.open(std::min(ready, picture.height()));
        }
        if (stopAt < picture.height())
            gate.fail();
        else
            gate.open(picture.height());
        encoder.join();
        return ok ? QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
                  : QByteArray();
    };
    EXPECT_EQ(encodeArriving(true, picture.height()), output::encodePng(picture, 2));
    EXPECT_EQ(encodeArriving(false, picture.height()), output::encodeJpegParallel(picture, 90, 2));
    EXPECT_TRUE(encodeArriving(true, 200).isEmpty());
    EXPECT_TRUE(encodeArriving(false, 200).isEmpty());
}

} // namespace
