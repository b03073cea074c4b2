// Batch save of 20 full-HD pages on every core against writing the same pages one after another
// (encode, write, close, next), both through the program's own routines and into real files.
// Runs on any Qt platform; without DISPLAY it uses the offscreen one.
#include "core/AppPaths.h"
#include "output/BatchSave.h"
#include "output/SaveCommands.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include "BenchSupport.h"
#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Page count of each batch. Each run must write exactly this many files or it is skipped, and the
// items counter multiplies by it, so the reported rate is pages per second.
constexpr int kPages = 20;

// Something like a captured desktop: window frames, text, a gradient and a photo-like noisy area.
QImage screenLike(int seed) {
    // Full HD RGB32, the size the summary line in main prints as fixed text; changing it here
    // leaves that text stale.
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 1080);
    // The blue of the top colour moves with the seed, 120 for page 0 up to 139 for page 19, so the
    // pages are not all alike.
    sky.setColorAt(0, QColor(30, 60, 120 + seed));
    sky.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(image.rect(), sky);
    // Seeded from the page number plus one, so each page has its own frame layout and noise, yet
    // every run draws the same pages.
    QRandomGenerator rng(quint32(seed + 1));
    for (int w = 0; w < 6; ++w) {
        // Frames start within 1400x700 and are 300-799 wide and 200-499 tall, so some run past the
        // right or bottom edge; the painter clips them.
        const QRect frame(rng.bounded(1400), rng.bounded(700), 300 + rng.bounded(500),
                          200 + rng.bounded(300));
        p.fillRect(frame, QColor(240, 240, 240));
        // Adjusting the bottom by 24 - height leaves a band of the top 24 rows, the title bar.
        p.fillRect(frame.adjusted(0, 0, 0, 24 - frame.height()), QColor(40, 90, 200));
        p.setPen(Qt::black);
        // One text line every 18 pixels, starting 44 below the frame top; a 200-pixel-tall frame
        // gets 200/18 - 2 = 9 lines.
        for (int line = 0; line < frame.height() / 18 - 2; ++line)
            p.drawText(frame.left() + 8, frame.top() + 44 + line * 18,
                       QStringLiteral("캡쳐된 화면 %1 — line %2 of window %3").arg(seed).arg(line).arg(w));
    }
    // Painting ends before the rows are written directly, so the noisy block below overwrites
    // whatever frames or text fell in that area.
    p.end();
    // A 600x300 block at x 100-699, y 700-999. It draws from the same rng, so its values depend on
    // how many the frames consumed.
    for (int y = 700; y < 1000; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 100; x < 700; ++x)
            row[x] = qRgb(int(rng.bounded(256)), (x + y) & 255, int(rng.bounded(128)) + 64);
    }
    return image;
}

// Draws the pages once, on first use, in a function-local static. main calls this before the
// benchmarks so the drawing is never timed, and every iteration refills from the same images.
const std::vector<QImage>& pictures() {
    static const std::vector<QImage> images = [] {
        std::vector<QImage> out;
        for (int i = 0; i < kPages; ++i)
            out.push_back(screenLike(i));
        return out;
    }();
    return images;
}

// A main window's image pages in a temporary AppDir.
struct Workbench {
    QTemporaryDir dir;
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    workspace::ImageWorkspace pages{tabs, status, &window};
    output::SaveCommands commands{pages, &window};
    int run = 0;

    // This runs in the constructor body, so it takes effect only after every member above, pages
    // and commands included, has been constructed.
    Workbench() { core::AppPaths::setAppDir(dir.path()); }
    // Called once per iteration, outside the timer: each picture goes into a new page through
    // NewImagePage, then FillImagePage.
    void fill() {
        for (const QImage& image : pictures()) {
            pages.NewImagePage();
            pages.FillImagePage(image, 0);
        }
    }
    // Each call returns a new numbered subfolder with a trailing slash, used as the file-name
    // prefix. The first call gives .../run0/, so no run writes into an earlier run's folder.
    QString freshFolder() {
        const QString folder = dir.path() + QStringLiteral("/run%1").arg(run++);
        QDir().mkpath(folder);
        return folder + QLatin1Char('/');
    }
};

// Only runBatchSave with its default settings is timed. Refilling pages, making the folder and
// deleting the files all happen with the timer paused.
void BM_BatchSaveAllCores(benchmark::State& state) {
    Workbench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.fill();
        const QString prefix = bench.freshFolder();
        // Zeroed before every run so each run starts from the same counter value.
        bench.commands.SaveCounter = 0;
        state.ResumeTiming();
        const output::BatchRun run = output::runBatchSave(bench.commands, prefix);
        // A run that did not finish, or wrote any other count than kPages, marks the benchmark
        // skipped instead of reporting a time.
        if (!run.completed() || run.written != kPages) state.SkipWithError("batch save failed");
        state.PauseTiming();
        // Deleting outside the timer keeps written files from piling up across iterations without
        // counting the cleanup.
        QDir(prefix).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

// The same batch run on one thread: each page encoded and written before the next one starts.
void BM_OneAfterAnother(benchmark::State& state) {
    Workbench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.fill();
        const QString prefix = bench.freshFolder();
        bench.commands.SaveCounter = 0;
        state.ResumeTiming();
        // The final 1 is what makes this run serial; the empty braces keep the default for the
        // argument before it. Everything else matches BM_BatchSaveAllCores, so the ratio compares
        // only the threading.
        const output::BatchRun run = output::runBatchSave(bench.commands, prefix, {}, 1);
        if (!run.completed() || run.written != kPages) state.SkipWithError("batch save failed");
        state.PauseTiming();
        QDir(prefix).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

// Real time, because the work spreads over threads and disk writes. Each repetition runs at least
// 2 s, so every median covers several 20-page batches.
BENCHMARK(BM_OneAfterAnother)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BatchSaveAllCores)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used only when neither an X display nor an explicit platform is
    // set, so widgets can still be created on a headless machine.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pictures(); // drawn once, outside every measurement

    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 5, reporter);

    // A name missing from the map reads as 0, so a filter that leaves either benchmark out skips
    // the summary. Serial 900 ms against batch 150 ms would print 6.00x faster.
    const double serial = reporter.realTime["BM_OneAfterAnother"];
    const double batch = reporter.realTime["BM_BatchSaveAllCores"];
    if (serial > 0 && batch > 0)
        std::printf("\n%d pages of 1920x1080 on %d cores: one after another %.1f ms, batch %.1f ms, "
                    "batch %.2fx faster\n",
                    kPages, QThread::idealThreadCount(), serial, batch, serial / batch);
    return 0;
}
