#include "output/BatchSave.h"

#include "output/PictureWriter.h"
#include "output/SaveCommands.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace output {

namespace {

struct FileOutcome {
    WriteResult result = WriteResult::Failed;
    QString error;
    bool skipped = false; // the run had stopped before this file was begun
};

struct Job {
    QPointer<workspace::ImagePage> page;
    int number = 0; // 0: not written
    QString path;
    QFuture<FileOutcome> future;
};

// Waits for `future` while the window keeps painting; input stays queued until the run is over.
void waitFor(const QFuture<FileOutcome>& future) {
    if (future.isFinished()) return;
    QFutureWatcher<FileOutcome> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void makeFirstPageActive(QTabWidget* tabs) {
    if (tabs->currentIndex() == 0) return;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(0);
}

} // namespace

BatchRun runBatchSave(SaveCommands& commands, const QString& prefix, const std::function<void(int)>& progress,
                      int threads) {
    workspace::ImageWorkspace& pages = commands.pages();
    std::atomic<bool> stop{false};
    QThreadPool pool; // declared after `stop`, so its destructor waits for the workers before `stop` goes
    pool.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));

    // Numbers follow the page order, so they are fixed before any file is begun.
    QList<Job> jobs;
    int counter = commands.SaveCounter;
    for (int i = 0; i < pages.pageCount(); ++i) {
        Job job;
        job.page = pages.page(i);
        if (job.page && job.page->image()->AskToSave == 1) {
            job.number = ++counter;
            job.path = SaveCommands::numberedName(prefix, job.number);
            job.future =
                QtConcurrent::run(&pool, [picture = job.page->image()->picture(), path = job.path, &stop] {
                    FileOutcome out;
                    if (stop.load()) {
                        out.skipped = true;
                        return out;
                    }
                    out.result = writeBatchJpeg(picture, path, &out.error);
                    return out;
                });
        }
        jobs.append(job);
    }

    BatchRun run;
    int stoppedAt = -1;
    QTabWidget* tabs = pages.pageControl();
    for (int i = 0; i < jobs.size(); ++i) {
        Job& job = jobs[i];
        if (job.page && job.number > 0) waitFor(job.future);
        // Waiting let events through; a page closed meanwhile by someone else ends the run.
        if (!job.page || pages.pageCount() == 0 || pages.page(0) != job.page) {
            run.interrupted = true;
            stoppedAt = i;
            break;
        }
        makeFirstPageActive(tabs);
        if (job.number > 0) {
            const FileOutcome out = job.future.result();
            commands.SaveCounter = job.number;
            if (out.result == WriteResult::Failed) {
                run.failedFile = job.path;
                run.error = out.error;
                stoppedAt = i;
                break;
            }
            if (out.result == WriteResult::InvalidPicture)
                commands.showInvalidPicture(job.path);
            else
                ++run.written;
            tabs->setTabText(0, QFileInfo(job.path).fileName());
            job.page->image()->AskToSave = 1;
        }
        pages.removeActivePage();
        ++run.closed;
        if (progress) progress(run.closed);
    }

    if (stoppedAt >= 0) {
        stop.store(true);
        pool.waitForDone();
        // Pages that stay open must not leave files behind.
        for (int i = stoppedAt; i < jobs.size(); ++i) {
            const Job& job = jobs[i];
            if (job.page && job.number > 0 && job.future.result().result == WriteResult::Written)
                QFile::remove(job.path);
        }
    }
    return run;
}

} // namespace output
