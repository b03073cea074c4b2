#pragma once

#include "workspace/LoadProgress.h"
#include "workspace/Picture.h"

#include <QString>

class QMimeData;

namespace workspace {

// The kind of picture a file is read as, chosen by its extension alone (".jpg" and ".jpeg" JPEG,
// ".bmp" bitmap, ".png" PNG, ".webp" WebP, any letter case). A file whose content does not match its
// extension fails to load. PNG and WebP files become bitmap pictures.
enum class PictureFileKind { Jpeg, Bitmap, Png, WebP, Unsupported };
PictureFileKind pictureFileKind(const QString& path);

struct PictureLoad {
    Picture picture; // empty when the load failed or the file held an empty picture
    bool ok = false;
    QString error; // why it failed, for diagnostics; the user sees one message for every failure
};

// Reads a JPEG file (kept compressed in the picture and decoded scanline by scanline with progress)
// or a bitmap, PNG or WebP file (in one step, no progress). A picture whose file asks for an EXIF
// orientation is turned the right way up. Files and pictures too large for the memory budget
// are refused before anything big is allocated.
PictureLoad loadPictureFile(const QString& path, const LoadProgress& progress = {});

// The picture file a clipboard holds as a copied file (a file manager's copy), or an empty text.
QString pastedPictureFile(const QMimeData* data);

} // namespace workspace
