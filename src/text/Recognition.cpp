/*
 * Turns a screen picture into text: it normalises the picture to grey, cuts it into blocks of
 * lines, and lets several threads each lease an engine and pull block indices from one shared
 * counter until the blocks run out or `cancel` is set. Each block's text goes into its own slot,
 * so the final join keeps top-to-bottom order whichever thread read it. Progress is weighted by
 * block area and only ever reported rising. joinLines separately reflows recognised lines into
 * paragraphs.
 */
#include "text/Recognition.h"

#include "text/EnginePool.h"
#include "text/Preparation.h"

#include <QRegularExpression>
#include <QThread>

#include <mutex>
#include <thread>
#include <vector>

namespace text {

namespace {

// Blocks of about this many rows (before upscaling) keep both cores busy on a full screen while each
// block still gives the recogniser a few lines of context.
constexpr int kBlockHeight = 60;

// Trims every line and drops empty lines at both ends but keeps inner ones; "\n  ab \n\n cd\n\n"
// becomes "ab\n\ncd".
QString tidied(const QString& raw) {
    QStringList lines = raw.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

RecognitionResult recognise(const QImage& picture, const RecognitionOptions& options,
                            const std::atomic_bool& cancel, const std::function<void(int)>& progress) {
    // A null picture, like a picture without ink below, yields a default result: status Ok with
    // empty text.
    if (picture.isNull()) return {};
    const QImage grey = normalisedGrey(picture);
    if (grey.isNull())
        return {RecognitionResult::Status::Failed, {}, QStringLiteral("그림을 만들 메모리가 모자랍니다.")};
    const QList<QRect> blocks = textBlocks(grey, kBlockHeight);
    if (blocks.isEmpty()) return {};

    // Progress counts pixels rather than blocks, so a tall block weighs more than a short one.
    qint64 totalArea = 0;
    for (const QRect& b : blocks)
        totalArea += qint64(b.width()) * b.height();
    std::atomic<qint64> doneArea{0};
    std::mutex progressLock;
    int lastReported = -1;
    auto report = [&](qint64 extra) {
        if (!progress) return;
        // `extra` is the part of the block in flight; total 10000, done 4000, a 2000 block at 50%
        // gives 50%. The max guards a zero total.
        const int percent = int((doneArea.load() + extra) * 100 / std::max<qint64>(1, totalArea));
        std::lock_guard<std::mutex> hold(progressLock);
        // With several threads, `extra` covers only the caller's own block, so a later call can
        // compute less; the lock and this check keep reports rising and in order.
        if (percent <= lastReported) return;
        lastReported = percent;
        progress(std::min(percent, 100));
    };

    std::vector<QString> texts(size_t(blocks.size()));
    // `next++` hands each block index to exactly one thread; indices past the end stop the loop.
    std::atomic<int> next{0};
    std::mutex errorLock;
    QString error;
    auto work = [&] {
        // The error lock and string are handed to acquire; a thread with no engine returns, and
        // the other threads still take the remaining blocks.
        EnginePool::Lease engine = EnginePool::instance().acquire(options.languages, &errorLock, &error);
        if (!engine) return;
        for (int i = next++; i < blocks.size() && !cancel; i = next++) {
            const QRect& block = blocks.at(i);
            const qint64 area = qint64(block.width()) * block.height();
            const QImage big = upscaledBlock(grey, block, options.scale);
            // Maps the engine's 0-100 within this block onto the block's share of the total area.
            texts[size_t(i)] = engine->read(big, cancel, [&](int p) { report(area * p / 100); });
            doneArea += area;
            report(0);
        }
    };
    // Non-positive `options.threads` means one per core; never more threads than blocks and never
    // fewer than one.
    const int threads = std::clamp(options.threads > 0 ? options.threads : QThread::idealThreadCount(), 1,
                                   int(blocks.size()));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    // The calling thread works too, so only threads-1 helpers are started.
    work();
    for (std::thread& t : helpers)
        t.join();

    // Cancel is checked before the error, so a cancelled run reports Cancelled even if an engine
    // failed.
    if (cancel) return {RecognitionResult::Status::Cancelled, {}, {}};
    if (!error.isEmpty()) return {RecognitionResult::Status::Failed, {}, error};
    QStringList parts;
    for (const QString& t : texts) {
        const QString clean = tidied(t);
        if (!clean.isEmpty()) parts << clean;
    }
    return {RecognitionResult::Status::Ok, parts.join(QLatin1Char('\n')), {}};
}

// Blank lines end a paragraph and runs of them collapse to one break: "a\nb\n\n\nc" becomes "a
// b\n\nc".
QString joinLines(const QString& text) {
    QStringList paragraphs;
    QStringList current;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            if (!current.isEmpty()) paragraphs << current.join(QLatin1Char(' '));
            current.clear();
            continue;
        }
        current << t;
    }
    if (!current.isEmpty()) paragraphs << current.join(QLatin1Char(' '));
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace text
