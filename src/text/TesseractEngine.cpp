/*
 * Wraps the Tesseract API to read grey pictures of text. load checks each language's trained data
 * file, then starts one engine for the whole "a+b" set and, with several languages, a second for
 * the first alone, with the numeric locale set to "C" during startup. read recognises the block
 * with the combined engine while a monitor relays progress and polls the cancel flag. It then
 * walks the lines, and a line mixing Hangul and Latin letters is reread by the single-language
 * engine, whose text wins unless it is more than kFirstLanguageMargin less confident.
 */
#include "text/TesseractEngine.h"

#include <QDir>
#include <QFileInfo>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <clocale>
#include <omp.h>

namespace text {

// Kept behind a forward-declared struct so the header needs no Tesseract include.
struct TesseractEngine::Api {
    std::unique_ptr<tesseract::TessBaseAPI> base;
};

namespace {

// Handed to Tesseract as cancel_this; it lives on read's stack, which is enough because Recognize
// returns before read does.
struct Monitor {
    tesseract::ETEXT_DESC desc;
    const std::atomic_bool* cancel = nullptr;
    const std::function<void(int)>* progress = nullptr;
    // Starts at -1 so that the first progress value seen differs from it and is passed on.
    int lastProgress = -1;
};

bool cancelCallback(void* self, int /*words*/) {
    auto* m = static_cast<Monitor*>(self);
    // Only changes are forwarded, clamped to 0-100. An empty std::function is skipped, so callers
    // may pass no progress at all.
    if (m->progress && *m->progress && m->desc.progress != m->lastProgress) {
        m->lastProgress = m->desc.progress;
        (*m->progress)(std::clamp(int(m->desc.progress), 0, 100));
    }
    // Returning true makes Tesseract stop recognising. The flag is read with relaxed order because
    // nothing else is handed over through it.
    return m->cancel->load(std::memory_order_relaxed);
}

// Tesseract's own OpenMP teams would put several threads on every core the recogniser already keeps
// busy, and their spinning costs more than they win: its parallel regions run on one thread. The
// setting belongs to the calling thread.
void singleThreaded() {
    omp_set_max_active_levels(0);
}

// The first language alone wins a mixed line unless it is this much less sure: a Latin word it cannot
// read costs it far more than that, a Korean word the mixed model took for Latin costs the mixed one.
constexpr int kFirstLanguageMargin = 8;

// True on any Hangul syllable (U+AC00 to U+D7A3) or Hangul compatibility jamo (U+3131 to U+318E).
bool hasHangul(const QString& line) {
    for (const QChar c : line)
        if ((c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) ||
            (c.unicode() >= 0x3131 && c.unicode() <= 0x318E))
            return true;
    return false;
}

// Only ASCII letters count; accented Latin letters do not make a line mixed.
bool hasLatin(const QString& line) {
    for (const QChar c : line)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    return false;
}

// Takes ownership of the char array Tesseract returns and frees it with delete[]; a null pointer
// gives an empty string.
QString utf8Text(char* text) {
    std::unique_ptr<char[]> owned(text);
    return owned ? QString::fromUtf8(owned.get()) : QString();
}

// A failed Init gives null, which load treats as failure. Single-block mode reads the whole
// picture as one uniform block of lines.
std::unique_ptr<tesseract::TessBaseAPI> started(const QByteArray& folder, const QByteArray& names) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(folder.constData(), names.constData(), tesseract::OEM_LSTM_ONLY) != 0) return {};
    api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    // Korean has spaces between words, and the user copies the text: keep them as they stand.
    api->SetVariable("preserve_interword_spaces", "1");
    api->SetVariable("debug_file", "/dev/null");
    return api;
}

} // namespace

TesseractEngine::TesseractEngine() = default;
TesseractEngine::~TesseractEngine() {
    // End releases each engine's resources before the unique_ptrs destroy the objects. api_ and
    // first_ only ever hold started engines.
    if (api_) api_->base->End();
    if (first_) first_->base->End();
}

QString TesseractEngine::dataFolder() {
    // Tries the install folders in this order and returns the first that exists. When none exists,
    // the first path is still returned, so load reports the trained data as missing.
    for (const char* candidate : {"/usr/share/tesseract-ocr/5/tessdata",
                                  "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"})
        if (QFileInfo(QString::fromLatin1(candidate)).isDir()) return QString::fromLatin1(candidate);
    return QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
}

QStringList TesseractEngine::installedLanguages() {
    QStringList names;
    const QFileInfoList files =
        QDir(dataFolder()).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files)
        if (f.completeBaseName() != QLatin1String("osd")) names << f.completeBaseName();
    return names;
}

bool TesseractEngine::load(const QString& languages, QString* why) {
    // Asking again for the loaded set does nothing. For a new set, the engines are replaced only
    // after all of them started, so a failed load keeps the previous ones in use.
    if (api_ && languages_ == languages) return true;
    singleThreaded();
    // Every listed language is checked before any engine starts, so the reason names the first one
    // that is missing.
    for (const QString& language : languages.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (!QFileInfo(dataFolder() + QLatin1Char('/') + language + QStringLiteral(".traineddata"))
                 .isFile()) {
            if (why)
                *why = QStringLiteral("'%1' 언어의 글자 인식 자료가 설치되어 있지 않습니다.").arg(language);
            return false;
        }
    }
    // Tesseract refuses to start under any numeric locale but "C".
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray folder = dataFolder().toLocal8Bit();
    const QStringList names = languages.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    auto api = std::make_unique<Api>(Api{started(folder, languages.toLatin1())});
    std::unique_ptr<Api> first;
    // The single-language engine is started only when the combined one started.
    if (api->base && names.size() > 1)
        first = std::make_unique<Api>(Api{started(folder, names.first().toLatin1())});
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!api->base || (first && !first->base)) {
        if (why) *why = QStringLiteral("글자 인식 엔진을 시작할 수 없습니다 (%1).").arg(languages);
        return false;
    }
    // Single-line mode, because this engine is only ever given the rectangle of one text line.
    if (first) first->base->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api_ = std::move(api);
    first_ = std::move(first);
    languages_ = languages;
    return true;
}

QString TesseractEngine::read(const QImage& block, const std::atomic_bool& cancel,
                              const std::function<void(int)>& progress) {
    // An engine not yet loaded, a null picture or a cancel already set all give an empty string
    // without any work.
    if (!api_ || block.isNull() || cancel) return {};
    const QImage grey = block.format() == QImage::Format_Grayscale8
                            ? block
                            : block.convertToFormat(QImage::Format_Grayscale8);
    singleThreaded();
    tesseract::TessBaseAPI& base = *api_->base;
    // One byte per pixel, with bytesPerLine as the stride, so rows padded by QImage are read
    // correctly.
    base.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // The upscaled screen text has the stroke widths of print at about this resolution.
    base.SetSourceResolution(300);
    Monitor monitor;
    monitor.cancel = &cancel;
    monitor.progress = &progress;
    monitor.desc.cancel = &cancelCallback;
    monitor.desc.cancel_this = &monitor;
    // A failed recognition and a cancel during it both clear the engine and return empty.
    if (base.Recognize(&monitor.desc) != 0 || cancel) {
        base.Clear();
        return {};
    }
    QStringList lines;
    bool firstImageSet = false;
    std::unique_ptr<tesseract::ResultIterator> it(base.GetIterator());
    // Each pass handles one text line; an empty page gives no iterator and an empty result.
    if (it) do {
            QString line = utf8Text(it->GetUTF8Text(tesseract::RIL_TEXTLINE)).trimmed();
            // Once cancel is set, the remaining lines are kept as the mixed engine read them.
            if (first_ && hasHangul(line) && hasLatin(line) && !cancel) {
                int left = 0, top = 0, right = 0, bottom = 0;
                it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
                tesseract::TessBaseAPI& alone = *first_->base;
                // The second engine gets the picture once per read, on the first mixed line; later
                // lines only move its rectangle.
                if (!firstImageSet) {
                    alone.SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                                   int(grey.bytesPerLine()));
                    alone.SetSourceResolution(300);
                    firstImageSet = true;
                }
                const int pad = 6;
                // Tesseract's right and bottom are exclusive, hence the -1 for QRect's inclusive
                // corners; 6 pixels of margin are added and the box is clipped to the picture.
                // Example: box 10,20,110,40 gives corners 10,20 and 109,39, which padding turns
                // into x 4, y 14, width 112, height 32.
                const QRect box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                                      .adjusted(-pad, -pad, pad, pad)
                                      .intersected(grey.rect());
                alone.SetRectangle(box.x(), box.y(), box.width(), box.height());
                const QString again = utf8Text(alone.GetUTF8Text()).trimmed();
                const int mixed = int(it->Confidence(tesseract::RIL_TEXTLINE));
                // Example: a mixed confidence of 80 with a single-language 73 gives 81 >= 80, so
                // the reread wins; with 71 it gives 79 and the mixed line stays. An empty reread
                // never wins.
                if (!again.isEmpty() && alone.MeanTextConf() + kFirstLanguageMargin >= mixed) line = again;
            }
            lines << line;
        } while (it->Next(tesseract::RIL_TEXTLINE));
    // Only the engine that was given the picture is cleared.
    if (firstImageSet) first_->base->Clear();
    base.Clear();
    // A cancel that comes after recognition still empties the result. Lines that trim to nothing
    // still keep their line break.
    return cancel ? QString() : lines.join(QLatin1Char('\n'));
}

} // namespace text
