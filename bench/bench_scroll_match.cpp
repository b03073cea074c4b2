// Row matching of a scrolling capture: placing one new grab of a 1920x1080 area that scrolled by part of
// a screen (hashing its rows, finding the fixed bands, searching and verifying the offset, adding the new
// rows). The target is at most 10 ms a step.
#include "capture/scroll/ScrollStitcher.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

uint32_t noise(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 15;
    h *= 0xC2B2AE35u;
    return 0xFF000000u | (h & 0xFFFFFFu);
}

// Text-like content: lines of marks on white with blank rows between them, the hardest case for hashes
// (many equal blank rows).
QImage content(int width, int height) {
    QImage c(width, height, QImage::Format_RGB32);
    c.fill(0xFFFFFFFFu);
    for (int y = 0; y < height; ++y) {
        if (y % 20 >= 14) continue;
        auto* line = reinterpret_cast<uint32_t*>(c.scanLine(y));
        for (int x = 8; x < width - 8; ++x)
            if ((noise(uint32_t(y / 20), uint32_t(x / 3 * 17 + (y % 20) / 3)) & 7) == 0)
                line[x] = 0xFF202020u;
    }
    return c;
}

QImage view(const QImage& c, int position, int height) {
    return c.copy(0, position, c.width(), height);
}

void BM_MatchOneStep1080p(benchmark::State& state) {
    const int step = int(state.range(0));
    const QImage all = content(1920, 1080 + step * 2);
    const QImage first = view(all, 0, 1080), second = view(all, step, 1080);
    for (auto _ : state) {
        state.PauseTiming();
        capture::scroll::ScrollStitcher stitcher;
        stitcher.start(first);
        state.ResumeTiming();
        benchmark::DoNotOptimize(stitcher.add(second));
    }
}
BENCHMARK(BM_MatchOneStep1080p)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
