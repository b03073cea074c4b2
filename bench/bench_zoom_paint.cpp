// Painting one viewport of a 3840×2160 picture at 100 % and at 500 %. The image control paints only the
// exposed part of its picture, so a zoomed picture should cost about as much as an unzoomed one.
// Runs on any platform plugin (offscreen is fine): the paint goes into an image the size of a viewport.
#include "workspace/ImageView.h"
#include "workspace/Picture.h"
#include "workspace/ZoomMath.h"

#include "BenchSupport.h"
#include "NoisePicture.h"
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr QSize kPicture(3840, 2160);
constexpr QSize kViewport(1600, 900);

const QImage& picture() {
    static const QImage img = noisePicture(kPicture);
    return img;
}

// Paints the viewport that shows the middle of the zoomed picture, as a scroll box scrolled there would.
void paintViewport(benchmark::State& state, int percent) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    view.resize(workspace::zoomedSize(kPicture, percent));
    const QRect visible(
        QPoint((view.width() - kViewport.width()) / 2, (view.height() - kViewport.height()) / 2), kViewport);
    QImage target(kViewport, QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target, QPoint(), QRegion(visible), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kViewport.width() * kViewport.height());
}

void BM_PaintViewport100(benchmark::State& state) {
    paintViewport(state, 100);
}
void BM_PaintViewport500(benchmark::State& state) {
    paintViewport(state, 500);
}
void BM_PaintViewport250(benchmark::State& state) {
    paintViewport(state, 250);
}
void BM_PaintViewport37(benchmark::State& state) {
    paintViewport(state, 37);
}

BENCHMARK(BM_PaintViewport100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintViewport500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintViewport250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintViewport37)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    picture();
    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 7, reporter);

    const double base = reporter.cpuTime["BM_PaintViewport100"];
    if (base <= 0) return 0;
    std::printf("\nViewport %dx%d of a %dx%d picture; 100 %% paint %.3f ms\n", kViewport.width(),
                kViewport.height(), kPicture.width(), kPicture.height(), base / 1000);
    for (const char* name : {"BM_PaintViewport500", "BM_PaintViewport250", "BM_PaintViewport37"}) {
        if (reporter.cpuTime.count(name))
            std::printf("%-22s %.3f ms  ratio to 100 %%: %.2fx\n", name, reporter.cpuTime[name] / 1000,
                        reporter.cpuTime[name] / base);
    }
    std::printf("target: 500 %% paint at most 1.5x the 100 %% paint\n");
    return 0;
}
