// Whole-page capture of a local band page, from the finished navigation to the picture in hand:
// measuring the body, laying the page out at its full height and painting it. 1000x20000 should take
// at most 0.5 s, and 1000x70000 no more than its height's share (3.5 times as long).
#include "web/TWebBrowser.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

// One temporary directory serves the whole run. It is made on first use, holds the generated band
// pages, and is removed with the directory object when the program ends.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Writes the band page for `height` once and reuses the file on later calls. The height is part of
// the file name, so the two benchmarks keep separate files.
QString bandFile(int height) {
    const QString path = folder().filePath(QStringLiteral("bands%1.html").arg(height));
    if (QFile::exists(path)) return path;
    QString html = QStringLiteral("<!DOCTYPE html><html><head><style>html,body{margin:0}div{width:1000px}"
                                  "</style></head><body>");
    // Adds one 1000-pixel band per step, so a multiple of 1000 is met exactly: 20000 gives 20
    // bands, i 0..19. Each channel multiplies i by a different number mod 256, so neighbouring
    // bands differ in colour.
    for (int top = 0, i = 0; top < height; top += 1000, ++i)
        html += QStringLiteral("<div style=\"height:1000px;background:rgb(%1,%2,%3)\"></div>")
                    .arg(i * 37 % 256)
                    .arg(i * 91 % 256)
                    .arg(i * 53 % 256);
    html += QStringLiteral("</body></html>");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(html.toUtf8());
    return path;
}

void capturePage(benchmark::State& state, int height) {
    const QString path = bandFile(height);
    web::TWebBrowser browser;
    // The widget is shown so that the page gets laid out and painted, but it stays off screen.
    browser.setAttribute(Qt::WA_DontShowOnScreen);
    browser.move(-3000, 0);
    browser.show();
    for (auto _ : state) {
        // Every iteration starts from the same 1000x1080 window size.
        browser.resize(1000, 1080);
        QEventLoop loaded;
        // The connection is made before Navigate, so an early DocumentComplete is not missed. It
        // uses `loaded` as context, so it is dropped when the loop object dies at the end of the
        // iteration.
        QObject::connect(&browser, &web::TWebBrowser::DocumentComplete, &loaded, &QEventLoop::quit);
        browser.Navigate(path);
        loaded.exec();

        // The clock starts after loading, so only measuring, layout and painting count toward the
        // manual iteration time.
        QElapsedTimer clock;
        clock.start();
        QImage picture;
        QEventLoop painted;
        browser.HideOverflowAndMeasure([&](std::optional<QSize> body) {
            // An empty measurement ends the wait without a picture, and the height check below
            // then marks the run as failed.
            if (!body) return painted.quit();
            browser.PaintPage(QSize(body->width(), body->height() + 4), [&](QImage p) {
                picture = std::move(p);
                painted.quit();
            });
        });
        painted.exec();
        state.SetIterationTime(std::chrono::duration<double>(clock.nsecsElapsed() / 1e9).count());
        // The picture must be exactly four pixels taller than the page, e.g. 20004 for the 20000
        // page.
        if (picture.height() != height + 4) state.SkipWithError("no picture");
    }
}

void BM_CapturePage20000(benchmark::State& state) {
    capturePage(state, 20000);
}
void BM_CapturePage70000(benchmark::State& state) {
    capturePage(state, 70000);
}
BENCHMARK(BM_CapturePage20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CapturePage70000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // This attribute has to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 3, reporter);
    const double small = reporter.realTime["BM_CapturePage20000"];
    const double large = reporter.realTime["BM_CapturePage70000"];
    // A time that is not above zero prints nothing. For the ratio, 400 ms and 1200 ms would print
    // 3.00x.
    if (small > 0) std::printf("\n1000x20000: %.0f ms (target at most 500 ms)\n", small);
    if (small > 0 && large > 0)
        std::printf("1000x70000: %.0f ms, %.2fx the 20000 page for 3.5x the height (target at most 3.5x)\n",
                    large, large / small);
    return 0;
}
