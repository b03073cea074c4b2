#pragma once

#include "workspace/Picture.h"
#include "workspace/annotate/Mark.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace workspace {
class ImageView;
}

namespace workspace::annotate {

// Marks kept beside a saved picture ("name.png.pixora.json", documented in docs/mark-sidecar.md), so
// opening the picture again offers them for editing. The file holds the picture the marks lie on and
// the marks after the last redaction: what a redaction hides is never in it.
QString sidecarPath(const QString& picturePath);
// The property of an opened page's image control that names its file while a sidecar waits beside it.
inline constexpr char kSidecarProperty[] = "pixoraSidecarOf";

// Writes the sidecar of the marks of `view`'s page, just saved as `savedBytes` into `picturePath`.
// Nothing is written for a page without marks. Returns false when the file could not be written.
bool writeSidecar(const ImageView* view, const QString& picturePath, const QByteArray& savedBytes);

struct SidecarLoad {
    bool ok = false;
    Picture base;
    QVector<Mark> marks;
    QString error;
};
// Reads the sidecar of `picturePath`, checking that it belongs to that file as it is now (size and
// SHA-256 of its bytes), with limits on its size, the number of marks and points, and the picture.
SidecarLoad readSidecar(const QString& picturePath);

// The JSON text of a sidecar and its reading, for tests and the two functions above.
QByteArray sidecarJson(const Picture& base, const QVector<Mark>& marks, const QByteArray& savedBytes);
SidecarLoad parseSidecar(const QByteArray& json, const QByteArray& pictureBytes);

} // namespace workspace::annotate
