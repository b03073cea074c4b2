#pragma once

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace workspace {

// The EXIF orientation (1 to 8) a picture file asks for, 1 when it names none or the data is damaged.
// Reads JPEG (APP1 "Exif"), PNG ("eXIf" chunk) and WebP ("EXIF" chunk) files; other kinds answer 1.
// `file` is read from its start with a bounded number of small reads and left at an unknown position.
int exifOrientation(QIODevice& file);
// The same for the bytes of a whole file in memory.
int exifOrientation(const QByteArray& fileBytes);
// The orientation tag of a TIFF structure (the body of an EXIF block), 1 when there is none.
int tiffOrientation(const QByteArray& tiff);

// `image` turned and mirrored so that it shows the right way up for `orientation`.
QImage orientedImage(const QImage& image, int orientation);

} // namespace workspace
