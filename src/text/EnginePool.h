#pragma once

#include "text/TesseractEngine.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace text {

// Loaded engines kept for the next recognition: loading the Korean and English trained data costs far
// more than reading a dialog. An engine is lent to one thread at a time and comes back when the lease ends.
class EnginePool {
public:
    static EnginePool& instance();

    class Lease {
    public:
        Lease() = default;
        Lease(EnginePool* pool, std::unique_ptr<TesseractEngine> engine)
            : pool_(pool)
            , engine_(std::move(engine)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = default;
        ~Lease() {
            if (pool_ && engine_) pool_->giveBack(std::move(engine_));
        }
        explicit operator bool() const { return bool(engine_); }
        TesseractEngine* operator->() const { return engine_.get(); }

    private:
        EnginePool* pool_ = nullptr;
        std::unique_ptr<TesseractEngine> engine_;
    };

    // An engine with `languages` loaded: an idle one, or a new one. Empty when the data cannot be
    // loaded; then `*error` (under `errorLock`) gets the reason.
    Lease acquire(const QString& languages, std::mutex* errorLock, QString* error);
    // Drops the idle engines (their memory); engines on lease stay until they come back.
    void clear();

private:
    void giveBack(std::unique_ptr<TesseractEngine> engine);

    std::mutex lock_;
    std::vector<std::unique_ptr<TesseractEngine>> idle_;
};

} // namespace text
