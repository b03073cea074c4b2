#pragma once

#include "workspace/LoadProgress.h"
#include "workspace/Picture.h"

#include <QString>

namespace workspace {

// The kind of picture a file is read as, chosen by its extension alone (".jpg" and ".jpeg" JPEG,
// ".bmp" bitmap, any letter case). A file whose content does not match its extension fails to load.
enum class PictureFileKind { Jpeg, Bitmap, Unsupported };
PictureFileKind pictureFileKind(const QString& path);

struct PictureLoad {
    Picture picture; // empty when the load failed or the file held an empty picture
    bool ok = false;
    QString error; // why it failed, for diagnostics; the user sees one message for every failure
};

// Reads a JPEG file (kept compressed in the picture and decoded scanline by scanline with progress)
// or a bitmap file (in one step, no progress). Files and pictures too large for the memory budget
// are refused before anything big is allocated.
PictureLoad loadPictureFile(const QString& path, const LoadProgress& progress = {});

} // namespace workspace
