/*
 * Pools loaded TesseractEngine objects by their exact language string. acquire() takes a matching
 * idle engine under the lock or loads a new one outside it. A Lease hands its engine back through
 * giveBack() when it is destroyed, and the number of idle engines kept is capped.
 */
#include "text/EnginePool.h"

#include <QThread>

namespace text {

EnginePool& EnginePool::instance() {
    static EnginePool pool;
    return pool;
}

EnginePool::Lease EnginePool::acquire(const QString& languages, std::mutex* errorLock, QString* error) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Linear search for an idle engine with exactly the same language string.
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if ((*it)->languages() == languages) {
                std::unique_ptr<TesseractEngine> engine = std::move(*it);
                idle_.erase(it);
                return Lease(this, std::move(engine));
            }
    }
    // Loads outside lock_, so a slow load does not block other threads. Two threads may load the
    // same languages at once.
    auto engine = std::make_unique<TesseractEngine>();
    QString why;
    if (!engine->load(languages, &why)) {
        std::lock_guard<std::mutex> hold(*errorLock);
        // errorLock is shared with the other callers, and only the first failure's reason is kept.
        if (error->isEmpty()) *error = why;
        return {};
    }
    return Lease(this, std::move(engine));
}

void EnginePool::giveBack(std::unique_ptr<TesseractEngine> engine) {
    std::lock_guard<std::mutex> hold(lock_);
    // One engine per core is all the recogniser ever uses at once.
    if (int(idle_.size()) < std::max(2, QThread::idealThreadCount())) idle_.push_back(std::move(engine));
}

void EnginePool::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    idle_.clear();
}

} // namespace text
