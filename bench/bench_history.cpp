// The capture history with 10,000 captures: how long the "캡쳐 기록" window takes to open (to its first
// painted list of thumbnails) and how long a search takes, for Korean and English words and parts.
#include "BenchSupport.h"

#include "core/AppPaths.h"
#include "data/HistoryStore.h"
#include "text/CaptureHistory.h"
#include "text/THistoryForm.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Number of entries fill writes. Spaced 3456 s apart they span 34,560,000 s, exactly the 400 days
// the start date goes back.
constexpr int kCaptures = 10000;

// The vocabulary of every capture's text. The search benchmarks below look for whole words and
// parts of words from this set, plus a number.
const char* const kWords[] = {
    "파일을",   "저장하시겠습니까", "서버에",   "연결할",       "수",         "없습니다", "주문",
    "번호",     "고객명",           "금액",     "확인",         "취소",       "설정",     "네트워크",
    "오류가",   "발생했습니다",     "다시",     "시도하십시오", "보고서",     "월간",     "매출",
    "Save",     "changes",          "before",   "closing",      "Connection", "refused",  "timeout",
    "Error",    "Settings",         "Cancel",   "OK",           "Report",     "monthly",  "revenue",
    "customer", "invoice",          "database", "server",       "network",    "Apply",
};

// fill passes a generator with a fixed seed, so every run builds the same texts and the search hit
// counts stay comparable between runs.
QString screenText(QRandomGenerator& random) {
    // About 120 words (700-900 characters), as a dialog or a window of text reads.
    QString text;
    for (int i = 0; i < 120; ++i) {
        text += QString::fromUtf8(kWords[random.bounded(int(std::size(kWords)))]);
        // A newline after every 12th word gives 10 lines of 12 words.
        text += (i % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
        // The number comes after the separator, so it runs straight into the next word. It is
        // added for words 0, 17, 34 … 119, eight times per text, each value 0-99999.
        if (i % 17 == 0) text += QString::number(random.bounded(100000));
    }
    return text;
}

// The hue steps with the index, so neighbouring thumbnails differ. Each is encoded once during
// fill and never timed.
QByteArray thumbnail(int n) {
    QImage image(200, 112, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n % 360, 60, 230));
    QPainter p(&image);
    p.drawText(10, 50, QStringLiteral("capture %1").arg(n));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

QTemporaryDir* appDir = nullptr;

// Runs once in main, before any benchmark. If the store fails to open it aborts, since every
// benchmark would otherwise measure an empty history.
void fill() {
    data::HistoryStore store(text::CaptureHistory::folder());
    if (!store.open()) std::abort();
    QRandomGenerator random(7);
    const QDateTime start = QDateTime::currentDateTime().addDays(-400);
    for (int i = 0; i < kCaptures; ++i) {
        data::HistoryEntry e;
        e.key = QString::number(i);
        // The kinds cycle through six names, so each kind gets 1666 or 1667 of the 10000 entries.
        e.kind = QStringList{"screen", "area", "window", "pick", "hotkey", "command"}[i % 6];
        e.taken = start.addSecs(i * 3456);
        e.size = QSize(1920, 1080);
        e.picture = e.key + ".png";
        e.bytes = 200000;
        // The id returned by add ties the words to the entry just written.
        const qint64 id = store.add(e, thumbnail(i));
        store.setWords(id, screenText(random));
    }
}

// A new form every iteration, so each time includes building the list model and painting its first
// screen. processEvents lets pending events run before the form is destroyed.
void BM_OpenHistoryWindow(benchmark::State& state) {
    text::CaptureHistory history;
    for (auto _ : state) {
        text::THistoryForm form(history);
        form.refresh();
        form.show();
        // Until the thumbnails of the first screen are painted.
        form.List()->viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.model()->rowCount());
    }
}
// Fixed at five iterations, since each one opens a whole window over 10000 entries.
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opens its own store on the same folder, and only find is timed. The found counter reports the
// last search's hits, so a change in matching shows next to the time.
void BM_Search(benchmark::State& state, const char* words) {
    data::HistoryStore store(text::CaptureHistory::folder());
    store.open();
    data::HistoryFilter filter;
    filter.words = QString::fromUtf8(words);
    qsizetype found = 0;
    for (auto _ : state)
        found = store.find(filter).size();
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_Search, korean_word, "저장하시겠습니까")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, korean_part3, "장하시")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, korean_two, "매출")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, english_part, "refus")->Unit(benchmark::kMillisecond);
// Two terms separated by a space, one Korean and one English.
BENCHMARK_CAPTURE(BM_Search, two_terms, "서버에 timeout")->Unit(benchmark::kMillisecond);
// A five-digit number, found only where the random numbers in the texts happened to produce it.
BENCHMARK_CAPTURE(BM_Search, rare_number, "99999")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    appDir = &dir;
    // Set before fill and before any benchmark opens a store, so all of them use the same
    // temporary folder.
    core::AppPaths::setAppDir(dir.path());
    QElapsedTimer clock;
    clock.start();
    fill();
    std::printf("filled %d captures in %lld ms\n", kCaptures, static_cast<long long>(clock.elapsed()));
    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 3, reporter);
    return 0;
}
