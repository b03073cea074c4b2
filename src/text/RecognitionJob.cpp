/*
 * Runs recognise on a fresh QThread for each start and carries progress and the result back to the
 * job's own thread by queued calls. Each run owns a shared Run holding its cancel flag; the queued
 * calls compare that Run with `run_`, so anything posted by a run that was stopped or replaced is
 * dropped. A QPointer lets the worker notice that the job itself is gone.
 */
#include "text/RecognitionJob.h"

#include <QPointer>
#include <QThread>

namespace text {

// Shared by the job and the worker's lambdas, so queued calls can still read the flag after stop
// has reset `run_`.
struct RecognitionJob::Run {
    std::atomic_bool cancel{false};
};

RecognitionJob::RecognitionJob(QObject* parent)
    : QObject(parent) {
    // Needed for the result to travel through a queued signal connection.
    qRegisterMetaType<text::RecognitionResult>("text::RecognitionResult");
}

RecognitionJob::~RecognitionJob() {
    stop();
}

// Blocks the caller until recognise returns after seeing the flag; resetting `run_` afterwards
// makes any result still queued from that run be dropped.
void RecognitionJob::stop() {
    if (run_) run_->cancel = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    run_.reset();
}

void RecognitionJob::start(const QImage& picture, const RecognitionOptions& options) {
    stop();
    auto run = std::make_shared<Run>();
    run_ = run;
    QPointer<RecognitionJob> self(this);
    // Picture and options are captured by value, so the caller may change its own copies at once.
    thread_ = QThread::create([run, picture, options, self] {
        const RecognitionResult result = recognise(picture, options, run->cancel, [run, self](int percent) {
            if (run->cancel || !self) return;
            QMetaObject::invokeMethod(
                self,
                [run, self, percent] {
                    // Checked again on the receiving thread, because the job may have been
                    // restarted or cancelled while the call was queued.
                    if (self && self->run_ == run && !run->cancel) emit self->progressChanged(percent);
                },
                Qt::QueuedConnection);
        });
        if (!self) return;
        QMetaObject::invokeMethod(
            self,
            [run, self, result] {
                if (!self || self->run_ != run) return;
                // A cancel that arrives after recognise has returned still turns the result into
                // Cancelled.
                emit self->finished(
                    run->cancel ? RecognitionResult{RecognitionResult::Status::Cancelled, {}, {}} : result);
            },
            Qt::QueuedConnection);
    });
    thread_->start();
}

void RecognitionJob::cancel() {
    if (run_) run_->cancel = true;
}

bool RecognitionJob::isRunning() const {
    return thread_ && thread_->isRunning();
}

} // namespace text
