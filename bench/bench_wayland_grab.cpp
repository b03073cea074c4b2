// Whole-screen capture on a Wayland desktop (headless sway, 1920x1080, a busy pattern on the screen):
// the program's portal path, in-process, against the compositor's own screenshot tool `grim` writing
// PPM, as a whole process. Outside a Wayland desktop the program starts one for itself (run-on-sway)
// and runs there.
#include "platform/Platform.h"
#include "platform/WaylandScreenGrabber.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Every pixel's colour changes with both x and y, so the screen shows no large flat areas.
QImage busyPattern(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y * 3) & 255));
    return img;
}

// Runs grim as a child process that writes PPM to its standard output. It waits up to 10 s, then
// returns whatever was written, which is empty if grim failed or never started.
QByteArray grimPpm() {
    QProcess grim;
    grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    grim.waitForFinished(10000);
    return grim.readAllStandardOutput();
}

void BM_PortalScreen(benchmark::State& state) {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    for (auto _ : state) {
        QImage image = grabber.grabScreen();
        // A null image marks the benchmark skipped instead of timing a failed grab.
        if (image.isNull()) state.SkipWithError("the portal gave no picture");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GrimPpm(benchmark::State& state) {
    for (auto _ : state) {
        // Times the whole child process: starting it, the compositor's capture, writing the PPM
        // and reading the pipe.
        QByteArray ppm = grimPpm();
        if (ppm.isEmpty()) state.SkipWithError("grim gave no picture");
        benchmark::DoNotOptimize(ppm.constData());
    }
}

// grim's PPM made into the same kind of picture the portal path hands out.
void BM_GrimPpmDecoded(benchmark::State& state) {
    for (auto _ : state) {
        QImage image;
        // Adds Qt's PPM decoding and the conversion to RGB32 to the process time.
        image.loadFromData(grimPpm(), "PPM");
        image = image.convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Real time, because the work happens in the compositor, the portal and child processes, not in
// this process's CPU time.
BENCHMARK(BM_PortalScreen)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrimPpm)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrimPpmDecoded)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // This variable marks a run inside the desktop the helper starts; without it, the program
    // reruns itself under the helper.
    const bool insideDesktop = !qEnvironmentVariableIsEmpty("PIXORA_SWAY_FILES");
    if (!insideDesktop) {
        QCoreApplication app(argc, argv);
        // The helper receives this binary's path, a -- separator and the original arguments, so
        // benchmark flags pass through; its exit code is returned as this program's.
        QStringList arguments{QCoreApplication::applicationFilePath(), QStringLiteral("--")};
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return QProcess::execute(QStringLiteral(PIXORA_RUN_ON_SWAY), arguments);
    }
    QApplication app(argc, argv);
    if (!platform::waylandDesktop()) {
        std::fprintf(stderr, "bench_wayland_grab: not on a Wayland desktop\n");
        return 1;
    }
    const QString background =
        QDir(qEnvironmentVariable("PIXORA_SWAY_FILES")).filePath(QStringLiteral("busy.png"));
    // Saves the pattern into the desktop's files folder and sets it, centred, as the background of
    // HEADLESS-1, so every grab carries real content.
    busyPattern(QSize(1920, 1080)).save(background);
    QProcess::execute(QStringLiteral("swaymsg"),
                      {QStringLiteral("output"), QStringLiteral("HEADLESS-1"), QStringLiteral("bg"),
                       background, QStringLiteral("center")});
    // Half a second for the compositor to show the new background before the first grab.
    QThread::msleep(500);

    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 5, reporter);
    // A ratio above 1 means the portal path is slower than grim. Both ratios print only when both
    // grim benchmarks reported a time.
    const double portal = reporter.realTime["BM_PortalScreen"];
    const double grim = reporter.realTime["BM_GrimPpm"];
    const double grimDecoded = reporter.realTime["BM_GrimPpmDecoded"];
    if (grim > 0 && grimDecoded > 0)
        std::printf("portal / grim PPM: %.2f   portal / grim PPM decoded: %.2f\n", portal / grim,
                    portal / grimDecoded);
    return 0;
}
