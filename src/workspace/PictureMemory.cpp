/*
 * Holds the byte budget for one picture: half of physical memory, measured once, unless
 * setPictureByteBudget gives a positive override. pictureFits checks a size against it at four
 * bytes a pixel before allocatePicture makes an image, and ReaderLimitScope lends the same budget
 * to Qt's image readers until it is destroyed.
 */
#include "workspace/PictureMemory.h"

#include <QImageReader>

#include <limits>
#include <unistd.h>

namespace workspace {

namespace {
qint64 budgetOverride = 0;

qint64 defaultBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When sysconf cannot report the memory size, the budget is 2^30 bytes.
    if (pages <= 0 || pageSize <= 0) return qint64(1) << 30;
    return qint64(pages) * pageSize / 2;
}
} // namespace

qint64 pictureByteBudget() {
    static const qint64 fallback = defaultBudget();
    return budgetOverride > 0 ? budgetOverride : fallback;
}

void setPictureByteBudget(qint64 bytes) {
    budgetOverride = bytes;
}

bool pictureFits(QSize size) {
    if (size.width() <= 0 || size.height() <= 0) return false;
    // Widening to 64 bits keeps large products exact: 65500×65500×4 is about 17.2 GB.
    return qint64(size.width()) * size.height() * 4 <= pictureByteBudget();
}

QImage allocatePicture(QSize size, QImage::Format format) {
    if (!pictureFits(size)) return {};
    QImage image(size, format); // null when the allocation fails
    return image;
}

ReaderLimitScope::ReaderLimitScope()
    : previous_(QImageReader::allocationLimit()) {
    // Integer division plus one, so a 1.5 MiB budget gives 2 and exactly 2 MiB gives 3.
    const qint64 megabytes = pictureByteBudget() / (1024 * 1024) + 1;
    QImageReader::setAllocationLimit(int(qMin<qint64>(megabytes, std::numeric_limits<int>::max())));
}

ReaderLimitScope::~ReaderLimitScope() {
    QImageReader::setAllocationLimit(previous_);
}

} // namespace workspace
