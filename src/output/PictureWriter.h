#pragma once

#include "workspace/Picture.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace output {

// What a picture is written as.
enum class PictureFormat { Jpeg, Bmp, Png };

// The format a name's extension stands for, whatever its case: ".jpg" and ".jpeg" JPEG, ".bmp" BMP,
// ".png" PNG; nothing for any other extension or none.
std::optional<PictureFormat> formatForExtension(const QString& path);

// The bytes of `image` in `format` (JPEG at `quality`), encoded on every core where the format
// allows it. Empty when the image cannot be encoded.
QByteArray encodeImage(const QImage& image, PictureFormat format, int quality);

// The format a page's picture is saved in under `path`: the one its extension names, whatever its
// case (formatForExtension); a name without an extension counts as ".jpg". Under any other extension
// the picture keeps its own format: JPEG data for a JPEG picture, BMP for a bitmap.
PictureFormat formatForName(const workspace::Picture& picture, const QString& path);

// The extension of `path` including its dot, or empty: the text from the last dot of the file name.
QString fileExtension(const QString& path);

// The bytes of `picture` in `format`. A JPEG picture saved as JPEG keeps its own data unchanged (no
// second compression loss); in another format its decoded pixels are encoded. Empty when the picture
// cannot be encoded (an empty picture, or one too large for the format). Safe to call from any thread.
QByteArray encodePicture(const workspace::Picture& picture, PictureFormat format);

enum class WriteResult { Written, InvalidPicture, Failed };

// Writes a numbered batch file: a JPEG picture's own data unchanged, a bitmap encoded as JPEG.
// InvalidPicture: a JPEG picture without data (nothing written). Failed: the bitmap cannot be encoded
// or the file cannot be written; `error` (when given) receives the reason. Safe to call from any thread.
WriteResult writeBatchJpeg(const workspace::Picture& picture, const QString& path, QString* error = nullptr);

} // namespace output
