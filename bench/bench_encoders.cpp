// The encoders of the command-line capture on a desktop-like 1920x1080 picture: PNG in libdeflate
// pieces on every core against Qt's PNG writer (libpng), and JPEG in restart-interval bands on every
// core against the one-thread encoder. Prints the speed-ups.
#include "BenchSupport.h"
#include "output/JpegEncoder.h"
#include "output/PngEncoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

// Draws the test picture on first use and hands every benchmark the same image, so all four
// encoders work on identical pixels; main calls it first so the drawing is never timed.
const QImage& picture() {
    static const QImage image = [] {
        QImage img(1920, 1080, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 1920, 1080);
        sky.setColorAt(0, QColor(40, 70, 120));
        sky.setColorAt(1, QColor(150, 90, 60));
        p.fillRect(img.rect(), sky);
        QRandomGenerator random(7);
        // A 770x540 photo-like block at x 960-1729, y 130-669. With v in -1..1 and grain 0-11,
        // every channel stays within 20..191, so no value leaves the 0-255 range.
        for (int y = 130; y < 670; ++y)
            for (int x = 960; x < 1730; ++x) {
                const double v = std::sin(x * 0.013) * std::cos(y * 0.021);
                const int g = int(random.bounded(12));
                img.setPixel(x, y, qRgb(int(120 + 60 * v) + g, int(110 + 50 * v) + g, int(90 + 70 * v) + g));
            }
        // Four windows stepped 210 right and 100 down. The last ends at x 660+770 = 1430 and y
        // 340+540 = 880, inside the picture, and the windows overlap part of the noisy block.
        for (int w = 0; w < 4; ++w) {
            const QRect frame(30 + w * 210, 40 + w * 100, 770, 540);
            p.fillRect(frame, QColor(245, 245, 245));
            p.setPen(QColor(30, 30, 30));
            for (int line = 0; line < 32; ++line)
                p.drawText(frame.left() + 8, frame.top() + 40 + line * 16,
                           QStringLiteral("%1: the quick brown fox jumps over the lazy dog %2")
                               .arg(line)
                               .arg(random.bounded(100000)));
        }
        return img;
    }();
    return image;
}

// Only the encode is timed; DoNotOptimize keeps its result from being dropped as unused.
void BM_PngPiecesAllCores(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(output::encodePng(picture()));
}
void BM_PngQtLibpng(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture().save(&buffer, "PNG", 78); // zlib level 2, as the common capture tools use
        benchmark::DoNotOptimize(bytes);
    }
}
void BM_JpegBandsAllCores(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(output::encodeJpegParallel(picture()));
}
void BM_JpegOneThread(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(output::encodeJpeg(picture()));
}

// Real time, since CPU time would add up across the worker threads and hide the gain of the
// parallel encoders.
BENCHMARK(BM_PngPiecesAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngQtLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegBandsAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    picture();

    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 5, reporter);
    // Each ratio divides the one-path time by the all-cores time, so a value above 1 means the
    // parallel encoder is faster.
    auto& t = reporter.realTime;
    // Both byte sizes come from one more untimed encode each, the Qt one at the same quality as
    // BM_PngQtLibpng, so the line compares output size as well as speed.
    std::printf(
        "\n1920x1080 on %d cores: PNG %.1f ms (libpng %.1f ms, %.2fx faster, %lld vs %lld bytes); "
        "JPEG %.1f ms (one thread %.1f ms, %.2fx faster)\n",
        QThread::idealThreadCount(), t["BM_PngPiecesAllCores"], t["BM_PngQtLibpng"],
        t["BM_PngQtLibpng"] / t["BM_PngPiecesAllCores"], (long long)output::encodePng(picture()).size(),
        [] {
            QByteArray b;
            QBuffer buf(&b);
            buf.open(QIODevice::WriteOnly);
            picture().save(&buf, "PNG", 78);
            return (long long)b.size();
        }(),
        t["BM_JpegBandsAllCores"], t["BM_JpegOneThread"], t["BM_JpegOneThread"] / t["BM_JpegBandsAllCores"]);
    return 0;
}
