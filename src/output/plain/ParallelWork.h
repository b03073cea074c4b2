#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace output {

// Number of threads that "every core" means here.
inline int coreCount() {
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// The number of threads forEachIndex uses for `count` pieces.
inline int workerCount(int count, int threads) {
    return std::max(1, std::min(threads > 0 ? threads : coreCount(), count));
}

// Runs work(i, worker) for every i in [0, count) on workerCount(count, threads) threads; `worker`
// numbers the thread (0 is the caller's). Each thread takes the next index as soon as it is free,
// so uneven pieces still keep every core busy.
inline void forEachIndex(int count, int threads, const std::function<void(int, int)>& work) {
    const int workers = workerCount(count, threads);
    std::atomic<int> next{0};
    const auto run = [&](int worker) {
        for (int i = next++; i < count; i = next++)
            work(i, worker);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < workers; ++t)
        helpers.emplace_back(run, t);
    run(0);
    for (std::thread& t : helpers)
        t.join();
}

} // namespace output
