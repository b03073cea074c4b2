#pragma once

namespace core {

// What every program of the product does before anything else:
// - ignores SIGXFSZ, so a write past the file-size limit (ulimit -f) fails with EFBIG, which the
//   checked writer reports as a full disk, instead of ending the program with no word and a
//   temporary left behind;
// - opens /dev/null on any of the descriptors 0, 1 and 2 that is closed, so no file or connection
//   opened later takes their place and receives what was meant for standard output.
// Safe to call more than once.
void prepareProcess();

// True when descriptor `fd` (0, 1 or 2) was closed when prepareProcess() first ran.
bool standardStreamWasClosed(int fd);

} // namespace core
