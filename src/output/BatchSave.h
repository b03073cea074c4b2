#pragma once

#include <QString>
#include <functional>

namespace output {

class SaveCommands;

// The outcome of one batch run.
struct BatchRun {
    int closed = 0;           // pages closed, from the first on
    int written = 0;          // files written
    QString failedFile;       // the file that could not be written; empty when none failed
    QString error;            // why it could not be written
    bool interrupted = false; // the pages changed under the run (the program closing them)
    bool completed() const { return failedFile.isEmpty() && !interrupted; }
};

// Writes every marked page as the next numbered JPEG (prefix + 0001.jpg, 0002.jpg, ...) and closes all
// pages from the first to the last; pages that are not marked (opened from files) close unwritten.
//
// The files are encoded and written on all cores at once, while the pages are still closed one by
// one in their order, each as soon as its own file is on disk, and `progress` hears the number of
// pages closed so far. The window keeps painting meanwhile but takes no input.
//
// When a file cannot be written the run stops: that page and every page after it stay open, and
// files that later pages had already written are removed again, so exactly the closed pages have
// their files. SaveCounter ends at the number of the last page processed.
//
// `threads` limits the encoders working at once (0: one per core); one thread is the plain
// one-page-after-another run the benchmark compares against.
BatchRun runBatchSave(SaveCommands& commands, const QString& prefix,
                      const std::function<void(int closed)>& progress = {}, int threads = 0);

} // namespace output
