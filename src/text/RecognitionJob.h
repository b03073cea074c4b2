#pragma once

#include "text/Recognition.h"

#include <QImage>
#include <QObject>

#include <memory>

class QThread;

namespace text {

// One recognition run off the GUI thread. Progress and the result come back as signals on the thread
// that owns the job. Destroying a running job cancels it and waits for its thread.
class RecognitionJob : public QObject {
    Q_OBJECT
public:
    explicit RecognitionJob(QObject* parent = nullptr);
    ~RecognitionJob() override;

    // Starts reading `picture`; a run still going is cancelled first (its result never arrives).
    void start(const QImage& picture, const RecognitionOptions& options);
    void cancel();
    bool isRunning() const;

signals:
    void progressChanged(int percent);
    void finished(const text::RecognitionResult& result);

private:
    struct Run;
    void stop();

    std::shared_ptr<Run> run_;
    QThread* thread_ = nullptr;
};

} // namespace text
