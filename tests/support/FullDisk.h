#pragma once

#include <sys/resource.h>

// A file-size limit (ulimit -f) of `bytes` for every file this process writes while the object
// lives. The program ignores SIGXFSZ itself (core::prepareProcess, which the test entry point runs as
// the programs' own entry points do), so writes beyond the limit fail with EFBIG, which the program
// reports as a full disk; were it not ignored, the signal would end the test. Works for root as for
// anyone. Zero bytes makes even the first byte of a small file fail. For ENOSPC itself, see SmallDisk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
};
