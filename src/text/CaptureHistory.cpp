/*
 * Keeps a history of captures without blocking the caller. The public CaptureHistory calls queue
 * work onto a HistoryWriter on its own thread, which writes the picture as an owner-only PNG in
 * the Pictures folder, then adds the row and a JPEG thumbnail to a HistoryStore and emits
 * changed(). changed() is queued to a HistoryReader on an idle-priority thread, which recognises
 * the text of unread rows one at a time and stores it, emitting textRead(). Each worker opens its
 * own HistoryStore on the same folder, and nothing runs until start() launches both threads.
 * recordNow() does the writer's part synchronously on the calling thread, without threads or a
 * reader.
 */
#include "text/CaptureHistory.h"

#include "core/AppPaths.h"
#include "core/SafeFileWriter.h"
#include "data/HistoryStore.h"
#include "text/Recognition.h"
#include "text/TextSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

#include <memory>

namespace text {

namespace {

// Thumbnails fit within 200×200 pixels.
constexpr int kThumbnailSide = 200;
// Caps decoding at 512 MiB. QImageReader takes the limit in MiB, so it receives 512.
constexpr qint64 kMaxPictureBytes = 512LL * 1024 * 1024;

QString picturesFolder(const QString& folder) {
    return folder + QStringLiteral("/Pictures");
}

// Key: the capture time to the millisecond, a dash, and the hex of 24 random bits without leading
// zeros (0x00ab12 gives "ab12"). The random part keeps two captures in the same millisecond apart.
QString newKey(const QDateTime& taken) {
    return taken.toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16);
}

// Returns an empty array on failure, and every caller treats empty as an error. What quality means
// depends on the format's writer.
QByteArray encode(const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(picture) ? bytes : QByteArray();
}

// Only shrinks, keeping proportions: 1000×500 becomes 200×100, while a 150×90 picture is kept as
// it is. RGB32 drops alpha before JPEG encoding.
QByteArray thumbnailOf(const QImage& picture) {
    const QImage small =
        picture.width() > kThumbnailSide || picture.height() > kThumbnailSide
            ? picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    return encode(small.convertToFormat(QImage::Format_RGB32), "JPEG", 80);
}

// Skips empty names and any containing '/'. A failed removal is ignored.
void removePictures(const QString& folder, const QStringList& names) {
    for (const QString& name : names)
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')))
            QFile::remove(picturesFolder(folder) + '/' + name);
}

// Writes the picture into the cache folder (private to the user); its file name and size, or an empty
// name on failure.
std::pair<QString, qint64> storePicture(const QString& folder, const QString& key, const QImage& picture,
                                        QString* error) {
    const QString dir = picturesFolder(folder);
    if (!QDir().mkpath(dir)) {
        if (error) *error = QStringLiteral("%1: 폴더를 만들 수 없습니다").arg(dir);
        return {};
    }
    // Restricts the folder to its owner. The result is not checked.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Level 1 of zlib: four to five times faster than the default for screen pictures, a little larger.
    const QByteArray bytes = encode(picture, "PNG", 80);
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("그림을 PNG로 만들 수 없습니다");
        return {};
    }
    const QString name = key + QStringLiteral(".png");
    const core::SafeFileWriter::Result written = core::SafeFileWriter::write(dir + '/' + name, bytes);
    if (!written) {
        if (error) *error = written.error;
        return {};
    }
    // Makes the file owner read/write only.
    QFile::setPermissions(dir + '/' + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The returned size is the PNG's encoded size, which goes into the row's bytes.
    return {name, bytes.size()};
}

} // namespace

// Lives on the writer thread: rows and pictures.
class HistoryWriter : public QObject {
public:
    // Nothing is opened here. The store is opened lazily by ensureOpen() on the writer thread.
    explicit HistoryWriter(CaptureHistory* owner)
        : owner_(owner)
        , store_(CaptureHistory::folder()) {}

    // After the first failure, failed_ stops further attempts, so problem() is emitted once rather
    // than on every queued call.
    bool ensureOpen() {
        if (store_.isOpen()) return true;
        if (failed_) return false;
        QString report;
        if (!store_.open(&report)) {
            failed_ = true;
            emit owner_->problem(QStringLiteral("캡쳐 기록을 열 수 없습니다.\n%1").arg(store_.lastError()));
            return false;
        }
        if (!report.isEmpty()) emit owner_->problem(report);
        return true;
    }

    // Writes the picture before the row. If adding the row fails, the file is removed so no
    // picture is left without a row. A success prunes and then emits changed(), which wakes the
    // reader.
    void record(const QString& key, const QImage& picture, const QString& kind, const QDateTime& taken) {
        if (!ensureOpen()) return;
        QString error;
        const auto [name, bytes] = storePicture(store_.folder(), key, picture, &error);
        if (name.isEmpty()) return;
        data::HistoryEntry e;
        e.key = key;
        e.taken = taken;
        e.kind = kind;
        e.size = picture.size();
        e.picture = name;
        e.bytes = bytes;
        if (!store_.add(e, thumbnailOf(picture))) {
            removePictures(store_.folder(), {name});
            return;
        }
        prune();
        emit owner_->changed();
    }

    // The new picture is stored under a fresh key's name, so the old file stays until the store
    // has switched. On success replacePicture gives the previous name, which is then deleted;
    // otherwise the new file is deleted instead.
    void replace(const QString& key, const QImage& picture) {
        if (!ensureOpen()) return;
        const std::optional<data::HistoryEntry> old = store_.entryByKey(key);
        if (!old) return;
        QString error;
        const auto [name, bytes] =
            storePicture(store_.folder(), newKey(QDateTime::currentDateTime()), picture, &error);
        if (name.isEmpty()) return;
        const std::optional<QString> previous =
            store_.replacePicture(key, name, bytes, picture.size(), thumbnailOf(picture));
        removePictures(store_.folder(), {previous ? *previous : name});
        emit owner_->changed();
    }

    void addFile(const QString& key, const QString& file) {
        if (ensureOpen() && store_.addFile(key, file)) emit owner_->changed();
    }

    // The store returns the picture names of the deleted rows, and those files are removed after
    // the rows.
    void remove(qint64 id) {
        if (!ensureOpen()) return;
        removePictures(store_.folder(), store_.remove(id));
        emit owner_->changed();
    }

    void clear() {
        if (!ensureOpen()) return;
        removePictures(store_.folder(), store_.clear());
        emit owner_->changed();
    }

    // The first open is the writer's, so a damaged database is set aside (and reported) once, here;
    // the reader is woken only after that.
    void startUp() {
        if (!ensureOpen()) return;
        prune();
        emit owner_->changed();
    }

    // Reloads the settings on each call, so changed limits apply at once. changed() fires only
    // when something was pruned.
    void prune() {
        if (!ensureOpen()) return;
        const TextSettings settings = TextSettings::load();
        const QStringList gone =
            store_.prune(settings.cacheBytes, settings.keepDays, QDateTime::currentDateTime());
        removePictures(store_.folder(), gone);
        if (!gone.isEmpty()) emit owner_->changed();
    }

private:
    // Used only to emit the owner's signals from the writer thread.
    CaptureHistory* owner_;
    data::HistoryStore store_;
    bool failed_ = false;
};

// Lives on the reader thread (idle priority): reads the texts of captures one at a time, on one core.
class HistoryReader : public QObject {
public:
    // stopping_ refers to the owner's flag, which is shared with the owner's thread.
    HistoryReader(CaptureHistory* owner, const std::atomic_bool& stopping)
        : owner_(owner)
        , stopping_(stopping)
        , store_(CaptureHistory::folder()) {}

    // Returns early if stopping or if the store cannot be opened; the next changed() tries again.
    // Fetching one unread row per pass picks up rows added while earlier ones were being read.
    void readPending() {
        if (stopping_ || (!store_.isOpen() && !store_.open())) return;
        while (!stopping_) {
            const QList<data::HistoryEntry> rows = store_.unread(1);
            if (rows.isEmpty()) return;
            const data::HistoryEntry& row = rows.first();
            QImageReader file(picturesFolder(store_.folder()) + '/' + row.picture);
            // 512 MiB expressed in the MiB units this call expects.
            file.setAllocationLimit(int(kMaxPictureBytes / (1024 * 1024)));
            const QImage picture = file.read();
            QString words;
            if (!picture.isNull()) {
                RecognitionOptions options;
                options.languages = TextSettings::load().languages;
                options.threads = 1;
                // Passing stopping_ lets shutdown cancel recognition. A cancelled read leaves the
                // row unread, to be read on a later run.
                const RecognitionResult result = recognise(picture, options, stopping_);
                if (result.status == RecognitionResult::Status::Cancelled) return;
                words = result.text;
            }
            // A picture that cannot be read is marked read too, so it is not tried forever.
            if (!store_.setWords(row.id, words)) return;
            emit owner_->textRead(row.id);
        }
    }

private:
    CaptureHistory* owner_;
    const std::atomic_bool& stopping_;
    data::HistoryStore store_;
};

QString CaptureHistory::folder() {
    return core::AppPaths::dataDir() + QStringLiteral("/History");
}

// The workers get no parent so they can be moved to their threads. Each is deleted on its own
// thread once that thread finishes.
CaptureHistory::CaptureHistory(QObject* parent)
    : QObject(parent)
    , writer_(new HistoryWriter(this))
    , reader_(new HistoryReader(this, stopping_)) {
    writerThread_.setObjectName(QStringLiteral("history-writer"));
    readerThread_.setObjectName(QStringLiteral("history-reader"));
    writer_->moveToThread(&writerThread_);
    reader_->moveToThread(&readerThread_);
    connect(&writerThread_, &QThread::finished, writer_, &QObject::deleteLater);
    connect(&readerThread_, &QThread::finished, reader_, &QObject::deleteLater);
    // New rows wake the reader.
    connect(
        this, &CaptureHistory::changed, reader_, [this] { reader_->readPending(); }, Qt::QueuedConnection);
}

// Raises stopping_ first so a running recognition and the read loop end. Disconnecting queues no
// new reads. Both threads then quit and are waited on before the members they use go away.
CaptureHistory::~CaptureHistory() {
    stopping_ = true;
    disconnect(this, &CaptureHistory::changed, reader_, nullptr);
    writerThread_.quit();
    readerThread_.quit();
    writerThread_.wait();
    readerThread_.wait();
}

// The reader starts at idle priority. Only the writer's startUp opens the store first, and its
// changed() is what first wakes the reader.
void CaptureHistory::start() {
    writerThread_.start();
    readerThread_.start(QThread::IdlePriority);
    QMetaObject::invokeMethod(
        writer_, [w = writer_] { w->startUp(); }, Qt::QueuedConnection);
}

// The key is made on the caller's thread and returned before the write. Queued calls run in order
// on the writer thread, so a later addFile() or replacePicture() with this key comes after the row
// is added.
QString CaptureHistory::record(const QImage& picture, const QString& kind) {
    if (picture.isNull() || !TextSettings::load().historyEnabled) return {};
    const QDateTime taken = QDateTime::currentDateTime();
    const QString key = newKey(taken);
    QMetaObject::invokeMethod(
        writer_, [w = writer_, key, picture, kind, taken] { w->record(key, picture, kind, taken); },
        Qt::QueuedConnection);
    return key;
}

void CaptureHistory::addFile(const QString& key, const QString& file) {
    // An empty key, as returned when the history is off, is ignored.
    if (key.isEmpty()) return;
    QMetaObject::invokeMethod(
        writer_, [w = writer_, key, file] { w->addFile(key, file); }, Qt::QueuedConnection);
}

void CaptureHistory::replacePicture(const QString& key, const QImage& picture) {
    if (key.isEmpty() || picture.isNull()) return;
    QMetaObject::invokeMethod(
        writer_, [w = writer_, key, picture] { w->replace(key, picture); }, Qt::QueuedConnection);
}

void CaptureHistory::remove(qint64 id) {
    QMetaObject::invokeMethod(
        writer_, [w = writer_, id] { w->remove(id); }, Qt::QueuedConnection);
}

void CaptureHistory::clear() {
    QMetaObject::invokeMethod(
        writer_, [w = writer_] { w->clear(); }, Qt::QueuedConnection);
}

void CaptureHistory::prune() {
    QMetaObject::invokeMethod(
        writer_, [w = writer_] { w->prune(); }, Qt::QueuedConnection);
}

// Uses its own store on the calling thread with no reader, so the text stays unread until the
// window program's reader handles it. A repair report is put into *error even when recording
// succeeds.
bool CaptureHistory::recordNow(const QImage& picture, const QString& kind, const QStringList& files,
                               QString* error) {
    const TextSettings settings = TextSettings::load();
    if (picture.isNull() || !settings.historyEnabled) return false;
    data::HistoryStore store(folder());
    QString report;
    if (!store.open(&report)) {
        if (error) *error = store.lastError();
        return false;
    }
    if (error && !report.isEmpty()) *error = report;
    const QDateTime taken = QDateTime::currentDateTime();
    const QString key = newKey(taken);
    const auto [name, bytes] = storePicture(store.folder(), key, picture, error);
    if (name.isEmpty()) return false;
    data::HistoryEntry e;
    e.key = key;
    e.taken = taken;
    e.kind = kind;
    e.size = picture.size();
    e.picture = name;
    e.bytes = bytes;
    e.files = files;
    if (!store.add(e, thumbnailOf(picture))) {
        removePictures(store.folder(), {name});
        if (error) *error = store.lastError();
        return false;
    }
    // Prunes using the capture time as the present moment.
    removePictures(store.folder(), store.prune(settings.cacheBytes, settings.keepDays, taken));
    return true;
}

} // namespace text
