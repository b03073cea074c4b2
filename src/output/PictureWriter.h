#pragma once

#include "workspace/Picture.h"

#include <QByteArray>
#include <QString>

namespace output {

// What a picture is written as.
enum class PictureFormat { Jpeg, Bmp };

// The format a page's picture is saved in under `path`: a JPEG picture always keeps its own JPEG
// data; a bitmap is encoded as JPEG only when the name's extension is exactly ".jpg" (case matters,
// so ".JPG" and ".jpeg" give BMP data); a name without an extension counts as ".jpg".
PictureFormat formatForName(const workspace::Picture& picture, const QString& path);

// The extension of `path` including its dot, or empty: the text from the last dot of the file name.
QString fileExtension(const QString& path);

// The bytes of `picture` in `format`; for a JPEG picture its own data whatever `format` says.
// Empty when the picture cannot be encoded (an empty picture, or one too large for the format).
// Safe to call from any thread.
QByteArray encodePicture(const workspace::Picture& picture, PictureFormat format);

enum class WriteResult { Written, InvalidPicture, Failed };

// Writes a numbered batch file: a JPEG picture's own data unchanged, a bitmap encoded as JPEG.
// InvalidPicture: a JPEG picture without data (nothing written). Failed: the bitmap cannot be encoded
// or the file cannot be written; `error` (when given) receives the reason. Safe to call from any thread.
WriteResult writeBatchJpeg(const workspace::Picture& picture, const QString& path, QString* error = nullptr);

} // namespace output
