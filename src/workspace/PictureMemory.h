#pragma once

#include <QImage>
#include <QtGlobal>

namespace workspace {

// Pictures come from files and clipboards of any size, so every picture buffer is checked against a
// budget before it is made, instead of letting one huge picture take the machine down.

// Bytes one picture's pixels may take: half the physical memory unless set otherwise.
qint64 pictureByteBudget();
// For tests: use `bytes` as the budget; 0 restores the default.
void setPictureByteBudget(qint64 bytes);

// True when a 32-bit picture of `size` fits the budget (and both sides are positive).
bool pictureFits(QSize size);
// A 32-bit picture of `size`, or a null image when it does not fit or cannot be allocated.
QImage allocatePicture(QSize size, QImage::Format format = QImage::Format_RGB32);

// Raises Qt's process-wide image reader limit to the picture budget for the lifetime of the object, so
// pictures Qt decodes for us (bitmap files, clipboard contents) obey the same budget as ours.
class ReaderLimitScope {
public:
    ReaderLimitScope();
    ~ReaderLimitScope();
    ReaderLimitScope(const ReaderLimitScope&) = delete;
    ReaderLimitScope& operator=(const ReaderLimitScope&) = delete;

private:
    int previous_;
};

} // namespace workspace
