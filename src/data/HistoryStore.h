#pragma once

#include "data/HistoryTextIndex.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace data {

// One capture of the history.
struct HistoryEntry {
    qint64 id = 0;
    QString key;       // given by the program when it records the capture; unique
    QDateTime taken;   // when the capture was made
    QString kind;      // "screen", "area", "window", "pick", "hotkey", "command"
    QSize size;        // of the picture, in pixels
    QString picture;   // file name of the picture in the cache folder
    qint64 bytes = 0;  // size of that file
    QStringList files; // the files the capture was saved as
    QString words;     // recognised text
    bool read = false; // the text has been recognised (it may be empty)
};

// What the history window asks for: newest first.
struct HistoryFilter {
    QString words;         // blanks separate terms; every term must occur (as a word or part of one)
    QString kind;          // empty: every kind
    QDateTime from, until; // invalid: no bound
    int limit = -1;
};

// The capture history: one SQLite file (History.db in its folder, private to the user) with a table of
// captures and a word index kept behind HistoryTextIndex. Each HistoryStore has a connection of its
// own; use it from the thread that opened it. Any number of stores (threads, programs) may share the
// file: it is written in WAL mode, and a writer waits a few seconds for another.
class HistoryStore {
public:
    static const QString kFileName; // "History.db"

    explicit HistoryStore(QString folder);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens the database, creating the folder (0700) and the file (0600) when missing. A damaged file
    // is moved aside (History.db.damaged-STAMP, kept for the user) and a new, empty history is started;
    // the returned text then says so, for the user. Returns false only when no history can be kept.
    bool open(QString* report = nullptr);
    bool isOpen() const { return open_; }
    const QString& folder() const { return folder_; }
    QString lastError() const { return error_; }

    // Adds a capture; its id, or 0 on failure.
    qint64 add(const HistoryEntry& entry, const QByteArray& thumbnail);
    bool setWords(qint64 id, const QString& words);
    bool addFile(const QString& key, const QString& file);
    // The redacted version replaces the picture: new picture file, size, thumbnail; the text must be
    // read again. Returns the old picture's file name (for removal), or nothing when no row has `key`.
    std::optional<QString> replacePicture(const QString& key, const QString& picture, qint64 bytes,
                                          QSize size, const QByteArray& thumbnail);

    QList<qint64> find(const HistoryFilter& filter) const;
    std::optional<HistoryEntry> entry(qint64 id) const;
    std::optional<HistoryEntry> entryByKey(const QString& key) const;
    QByteArray thumbnail(qint64 id) const;
    // Rows whose text is still to be read, oldest first.
    QList<HistoryEntry> unread(int limit) const;
    int count() const;
    qint64 totalBytes() const;

    // Each returns the picture files of the removed rows, for the caller to delete.
    QStringList remove(qint64 id);
    QStringList clear();
    // Removes captures older than `keepDays` (0: none) and then the oldest until the pictures take at
    // most `maxBytes`.
    QStringList prune(qint64 maxBytes, int keepDays, const QDateTime& now);

private:
    bool exec(const QString& sql, const QVariantList& values = {}) const;
    bool createSchema();
    QStringList removeWhere(const QString& condition, const QVariantList& values);

    QString folder_;
    QString name_;
    std::unique_ptr<HistoryTextIndex> index_;
    bool open_ = false;
    mutable QString error_;
};

} // namespace data
