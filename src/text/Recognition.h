#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>

namespace text {

struct RecognitionOptions {
    QString languages = QStringLiteral("kor+eng"); // installed trained data joined by '+'
    int scale = 3;                                 // upscale of the prepared picture
    int threads = 0;                               // worker threads; 0: one per core
};

struct RecognitionResult {
    enum class Status { Ok, Cancelled, Failed };
    Status status = Status::Ok;
    QString text;  // lines of the picture, top to bottom, separated by '\n'
    QString error; // Failed: the message for the user

    bool ok() const { return status == Status::Ok; }
};

// Reads the text of a screen picture: prepares it (grey, dark themes inverted, rules erased), splits it
// into blocks of lines, and reads the blocks on `options.threads` threads at once. Blocks the calling
// thread; `cancel` is polled throughout, `progress` gets 0-100 from any of the worker threads.
RecognitionResult recognise(const QImage& picture, const RecognitionOptions& options,
                            const std::atomic_bool& cancel, const std::function<void(int)>& progress = {});

// Joins the lines of a recognised text into running text: a line break inside a paragraph becomes a
// blank; empty lines (paragraph breaks) stay.
QString joinLines(const QString& text);

} // namespace text
