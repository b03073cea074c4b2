/*
 * Turns a page's marks into a sidecar JSON file and back. `writeSidecar` flattens every mark up to
 * the last redaction into a copy of the original, then has `sidecarJson` store that base as base64
 * PNG together with the remaining marks and the size and SHA-256 of the saved picture's bytes.
 * `readSidecar` reads both files with byte limits and hands them to `parseSidecar`. That function
 * refuses the whole file on the first mismatch: the format, the picture's bytes, the base's header
 * size or any single mark.
 */
#include "workspace/annotate/MarkSidecar.h"

#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"
#include "workspace/ImageView.h"
#include "workspace/PictureMemory.h"
#include "workspace/annotate/MarkDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace workspace::annotate {

namespace {

constexpr qint64 kMaxSidecarBytes = 256LL * 1024 * 1024;
constexpr qsizetype kMaxMarks = 10000;
constexpr qsizetype kMaxPoints = 100000;
constexpr qsizetype kMaxText = 100000;
const QString kFormat = QStringLiteral("pixora-marks");

// Marks are stored by name, and the name is found by the kind's numeric value: `toJson` indexes
// this array with `int(m.kind)` and `fromJson` turns a found index back into `MarkKind(k)`. This
// order must therefore match `MarkKind`, and reordering it would change what existing sidecars
// mean.
const char* const kKinds[] = {"pen",         "line", "arrow", "rectangle", "ellipse",
                              "highlighter", "text", "step",  "pixelate",  "blur"};

QString hashOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonObject toJson(const Mark& m) {
    QJsonObject o;
    o["kind"] = QString::fromLatin1(kKinds[int(m.kind)]);
    QJsonArray points;
    for (const QPointF& p : m.points)
        points.append(QJsonArray{p.x(), p.y()});
    o["points"] = points;
    o["colour"] = m.colour.name();
    o["width"] = m.width;
    o["opacity"] = m.opacity;
    o["filled"] = m.filled;
    o["fontSize"] = m.fontSize;
    o["text"] = m.text;
    o["textBox"] = int(m.textBox);
    o["outline"] = m.outline;
    o["bold"] = m.bold;
    o["fontFamily"] = m.fontFamily;
    o["dashed"] = m.dashed;
    o["doubleHead"] = m.doubleHead;
    return o;
}

// Fails on an unknown kind, on no points or more than kMaxPoints, and on any point that is not two
// finite numbers within ±1e6. Style fields never fail: a missing or invalid colour becomes red,
// and numbers are clamped to their ranges. For example, `"width": 500` becomes 240 and a missing
// fontSize becomes 24.
bool fromJson(const QJsonObject& o, Mark& m, QString& error) {
    const QString kind = o["kind"].toString();
    int k = -1;
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (kind == QLatin1String(kKinds[i])) k = i;
    if (k < 0) {
        error = QStringLiteral("unknown mark kind");
        return false;
    }
    m.kind = MarkKind(k);
    const QJsonArray points = o["points"].toArray();
    if (points.isEmpty() || points.size() > kMaxPoints) {
        error = QStringLiteral("bad points");
        return false;
    }
    for (const QJsonValue& v : points) {
        const QJsonArray xy = v.toArray();
        const double x = xy.at(0).toDouble(qQNaN()), y = xy.at(1).toDouble(qQNaN());
        if (xy.size() != 2 || !qIsFinite(x) || !qIsFinite(y) || qAbs(x) > 1e6 || qAbs(y) > 1e6) {
            error = QStringLiteral("bad point");
            return false;
        }
        m.points.append(QPointF(x, y));
    }
    // Box-shaped marks are drawn from two corners, so one point alone is rejected.
    if (m.isBox() && m.points.size() < 2) {
        error = QStringLiteral("a shape needs two corners");
        return false;
    }
    const QColor colour = QColor::fromString(o["colour"].toString());
    m.colour = colour.isValid() ? colour : QColor(Qt::red);
    m.width = std::clamp(o["width"].toInt(4), 1, 240);
    m.opacity = std::clamp(o["opacity"].toInt(100), 1, 100);
    m.filled = o["filled"].toBool();
    m.fontSize = std::clamp(o["fontSize"].toInt(24), 4, 800);
    m.text = o["text"].toString().left(kMaxText);
    m.textBox = TextBox(std::clamp(o["textBox"].toInt(0), 0, 2));
    m.outline = o["outline"].toBool();
    m.bold = o["bold"].toBool();
    m.fontFamily = o["fontFamily"].toString().left(100);
    m.dashed = o["dashed"].toBool();
    m.doubleHead = o["doubleHead"].toBool();
    return true;
}

SidecarLoad failed(const QString& why) {
    SidecarLoad load;
    load.error = why;
    return load;
}

} // namespace

QString sidecarPath(const QString& picturePath) {
    return picturePath + QStringLiteral(".pixora.json");
}

QByteArray sidecarJson(const Picture& base, const QVector<Mark>& marks, const QByteArray& savedBytes) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        base.image().save(&buffer, "PNG");
    }
    QJsonArray list;
    for (const Mark& m : marks)
        list.append(toJson(m));
    QJsonObject root;
    root["format"] = kFormat;
    root["version"] = 1;
    // The size is stored as a double because JSON numbers are doubles; together with the hash it
    // ties the sidecar to these exact saved bytes.
    root["file"] = QJsonObject{{"size", double(savedBytes.size())}, {"sha256", hashOf(savedBytes)}};
    root["width"] = base.width();
    root["height"] = base.height();
    root["base"] = QString::fromLatin1(png.toBase64());
    root["marks"] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeSidecar(const ImageView* view, const QString& picturePath, const QByteArray& savedBytes) {
    const MarkDocument* doc = MarkDocument::existing(view);
    // Returning true means nothing needed writing, so a page without marks is no failure to the
    // caller.
    if (!doc || !doc->hasMarks()) return true;
    // What a redaction hides must not be kept: everything up to the last redaction goes into the base
    // picture, and only the marks after it stay editable.
    const QVector<Mark>& marks = doc->marks();
    qsizetype firstEditable = 0;
    // After this loop, firstEditable is one past the last redaction. For example, if marks 1 and 3
    // of five are redactions, it becomes 4: marks 0 to 3 are drawn into the base and only mark 4
    // is written as editable.
    for (qsizetype i = 0; i < marks.size(); ++i)
        if (marks[i].isRedaction()) firstEditable = i + 1;
    QImage base = doc->original().image().copy();
    if (base.isNull()) return false;
    // Composing over the whole rectangle draws the early marks onto the copy, so the hidden pixels
    // exist only in the flattened base.
    if (firstEditable > 0)
        MarkDocument::compose(doc->original().image(), marks.mid(0, firstEditable), base.rect(), base);
    const QByteArray json = sidecarJson(Picture::fromBitmap(base), marks.mid(firstEditable), savedBytes);
    return bool(core::SafeFileWriter::write(sidecarPath(picturePath), json));
}

SidecarLoad parseSidecar(const QByteArray& json, const QByteArray& pictureBytes) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) return failed(parseError.errorString());
    const QJsonObject root = document.object();
    if (root["format"].toString() != kFormat || root["version"].toInt() != 1)
        return failed(QStringLiteral("not a sidecar of this version"));
    const QJsonObject file = root["file"].toObject();
    // A missing size reads as -1, which never equals a byte count, so a sidecar without this
    // object is refused.
    if (qint64(file["size"].toDouble(-1)) != pictureBytes.size() ||
        file["sha256"].toString() != hashOf(pictureBytes))
        return failed(QStringLiteral("the picture changed since"));
    const QByteArray png = QByteArray::fromBase64(root["base"].toString().toLatin1());
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // The reader is fixed to PNG, and `reader.size()` takes the size from the header. This lets a
    // wrong or oversized base be refused before any pixels are decoded.
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size != QSize(root["width"].toInt(), root["height"].toInt()) || !pictureFits(size))
        return failed(QStringLiteral("bad base picture"));
    QImage base;
    {
        const ReaderLimitScope limit;
        if (!reader.read(&base)) return failed(reader.errorString());
    }
    const QJsonArray list = root["marks"].toArray();
    // Marks are checked one by one, and the first bad one refuses the whole file rather than
    // loading part of it.
    if (list.size() > kMaxMarks) return failed(QStringLiteral("too many marks"));
    SidecarLoad load;
    for (const QJsonValue& v : list) {
        Mark m;
        QString error;
        if (!fromJson(v.toObject(), m, error)) return failed(error);
        load.marks.append(m);
    }
    load.base = Picture::fromBitmap(base);
    if (load.base.isEmpty()) return failed(QStringLiteral("bad base picture"));
    load.ok = true;
    return load;
}

SidecarLoad readSidecar(const QString& picturePath) {
    const core::OutsideFile json = core::OutsideFile::read(sidecarPath(picturePath), kMaxSidecarBytes);
    if (!json.ok()) return failed(json.reason);
    // The picture is read with an extra MiB beyond the picture budget, since only its bytes are
    // hashed here and not decoded.
    const core::OutsideFile picture = core::OutsideFile::read(picturePath, pictureByteBudget() + 1024 * 1024);
    if (!picture.ok()) return failed(picture.reason);
    return parseSidecar(json.bytes, picture.bytes);
}

} // namespace workspace::annotate
