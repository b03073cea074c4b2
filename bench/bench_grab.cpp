// Full-screen grab against the floor of copying the same number of bytes in memory.
// Needs an X display (DISPLAY set; a private Xvfb is fine). Wall-clock time is measured, since
// most of a grab's work happens in the X server.
#include "platform/Platform.h"
#include "platform/X11ScreenGrabber.h"

#include "BenchSupport.h"
#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

qsizetype screenBytes() {
    const QSize size = platform::screenGrabber().screenSize();
    return qsizetype(size.width()) * size.height() * 4;
}

void BM_GrabScreen(benchmark::State& state) {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    for (auto _ : state) {
        QImage image = grabber.grabScreen();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * screenBytes());
}

// What a grab costs when the caller copies the pixels into a buffer of its own.
void BM_GrabScreenThenCopy(benchmark::State& state) {
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    for (auto _ : state) {
        QImage image = grabber.grabScreen().copy();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * screenBytes());
}

void BM_GrabScreenGetImage(benchmark::State& state) {
    platform::X11ScreenGrabber grabber;
    grabber.setUseSharedMemory(false);
    for (auto _ : state) {
        QImage image = grabber.grabScreen();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * screenBytes());
}

void BM_MemcpyFloor(benchmark::State& state) {
    const qsizetype bytes = screenBytes();
    std::vector<unsigned char> from(bytes, 0x5a), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_MemcpyFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrabScreen)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrabScreenThenCopy)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrabScreenGetImage)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "bench_grab needs an X11 display (set DISPLAY)\n");
        return 1;
    }
    // Grabs depend on the X server getting the CPU, so on a busy machine single runs drift.
    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 9, reporter);

    const QSize size = platform::screenGrabber().screenSize();
    const double floor = reporter.realTime["BM_MemcpyFloor"];
    if (floor <= 0) return 0;
    std::printf("\nScreen %dx%d, memcpy floor %.3f ms\n", size.width(), size.height(), floor / 1000);
    for (const char* name : {"BM_GrabScreen", "BM_GrabScreenThenCopy", "BM_GrabScreenGetImage"}) {
        if (reporter.realTime.count(name))
            std::printf("%-24s %.3f ms  ratio %.2fx\n", name, reporter.realTime[name] / 1000,
                        reporter.realTime[name] / floor);
    }
    return 0;
}
