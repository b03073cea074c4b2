// Text recognition of a 1920x1080 screen full of UI text (Korean and English windows, tables, dialogs),
// with the engines already loaded as the program keeps them, on one thread and on every core.
#include "TextSamples.h"
#include "text/Recognition.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

const textsamples::Sample& screen() {
    static const textsamples::Sample s = textsamples::fullScreen();
    return s;
}

void recogniseScreen(benchmark::State& state) {
    text::RecognitionOptions options;
    options.threads = int(state.range(0));
    std::atomic_bool cancel{false};
    text::recognise(screen().picture, options, cancel); // loads the engines
    double cer = 0;
    for (auto _ : state) {
        const text::RecognitionResult r = text::recognise(screen().picture, options, cancel);
        cer = textsamples::characterErrorRate(screen().truth, r.text);
    }
    state.counters["CER_percent"] = cer * 100;
}
BENCHMARK(recogniseScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
