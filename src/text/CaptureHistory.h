#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

namespace text {

class HistoryWriter;
class HistoryReader;

// The capture history of the window program. Captures are handed over and the call returns at once:
// the picture is written into the cache folder and its row into the history database on a thread of
// their own, and the text is read later on a thread of idle priority, one capture at a time, so
// recording never delays a capture nor competes with the user's work.
class CaptureHistory : public QObject {
    Q_OBJECT
public:
    // AppPaths::dataDir() + "/History": the database and the cache folder "Pictures", both private.
    static QString folder();

    explicit CaptureHistory(QObject* parent = nullptr);
    ~CaptureHistory() override;

    // Opens the database and starts reading the texts still to be read (also those of command-line
    // captures). A damaged database is reported through problem() and a new one started.
    void start();
    // Records a capture of `kind` ("screen", "area", "window", "pick", "hotkey"). Returns the key that
    // names it later (saved files, a redacted picture), or an empty key when the history is off.
    QString record(const QImage& picture, const QString& kind);
    void addFile(const QString& key, const QString& file);
    // A redacted page: its picture and text replace the recorded ones.
    void replacePicture(const QString& key, const QImage& picture);
    void remove(qint64 id);
    void clear();
    // Applies the size and age limits of the settings now.
    void prune();

    // Records a capture at once, on the calling thread (the command line, which exits right after).
    // The text is read later by the window program. False when the history is off or cannot be written.
    static bool recordNow(const QImage& picture, const QString& kind, const QStringList& files,
                          QString* error = nullptr);

signals:
    // Something in the history changed (a row added, its text read, rows removed).
    void changed();
    // The text of capture `id` has been read.
    void textRead(qint64 id);
    // A message for the user (a damaged database was set aside, the history could not be opened).
    void problem(const QString& message);

private:
    QThread writerThread_;
    QThread readerThread_;
    HistoryWriter* writer_;
    HistoryReader* reader_;
    std::atomic_bool stopping_{false};
};

} // namespace text
