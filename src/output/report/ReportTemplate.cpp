/*
 * Converts report templates between their in-memory structs and indented JSON, and reads and
 * writes template files. parseTemplate refuses structural damage at once. Faults in single values
 * go into a Reader, which keeps only the first message and is checked after everything is read.
 * Keys the reader does not know are kept in each level's `unknown` object. serializeTemplate and
 * writeObject start from that object and insert the known keys over it, so such keys survive a
 * load and save. Enumerations travel as text through the name tables, and colours as "#RRGGBB",
 * "#AARRGGBB" or "none".
 */
#include "output/report/ReportTemplate.h"

#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <optional>

namespace output::report {

namespace {

// A file's "format" key must match this exactly; parseTemplate refuses any other value before it
// looks at the version.
const QString FormatTag = QStringLiteral("Pixora report template");
// Reader::length rejects absolute values above this, so a coordinate of -10000 is accepted and
// -10001 is a fault.
constexpr double LengthLimit = 10000; // mm; anything beyond is a damaged file, not a page

struct PaperEntry {
    const char* name;
    double width, height;
};
// Portrait width and height in millimetres; paperNames lists these in this order and adds "Custom"
// after them.
constexpr PaperEntry Papers[] = {{"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
                                 {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

// Reading stops at the first fault; the message names what was wrong.
struct Reader {
    // Holds only the first fault: fail ignores later calls, so a file with two bad keys reports
    // the one read first.
    QString fault;
    bool failed() const { return !fault.isEmpty(); }
    void fail(const QString& what) {
        if (fault.isEmpty()) fault = what;
    }

    // An absent key gives `fallback` silently. A present key must be a finite JSON number within
    // ±LengthLimit, and not negative unless allowNegative is set. For example "width": -5 fails
    // while "x": -5 passes, and "width": "5" fails because a string is not a double. On failure
    // the fallback comes back so that reading can go on.
    double length(const QJsonObject& o, const QString& key, double fallback, bool allowNegative = false) {
        if (!o.contains(key)) return fallback;
        const QJsonValue v = o.value(key);
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || std::fabs(d) > LengthLimit || (!allowNegative && d < 0)) {
            fail(QStringLiteral("'%1' 값이 올바르지 않습니다").arg(key));
            return fallback;
        }
        return d;
    }
    QString text(const QJsonObject& o, const QString& key, const QString& fallback) {
        if (!o.contains(key)) return fallback;
        if (!o.value(key).isString()) fail(QStringLiteral("'%1' 값이 글자가 아닙니다").arg(key));
        // For a non-string value toString returns the fallback, so the struct keeps its default
        // while the fault is recorded.
        return o.value(key).toString(fallback);
    }
    bool flag(const QJsonObject& o, const QString& key, bool fallback) {
        if (!o.contains(key)) return fallback;
        if (!o.value(key).isBool()) fail(QStringLiteral("'%1' 값이 true/false가 아닙니다").arg(key));
        // As with text, a value of the wrong type leaves the fallback in place besides recording
        // the fault.
        return o.value(key).toBool(fallback);
    }
    QColor color(const QJsonObject& o, const QString& key, const QColor& fallback) {
        if (!o.contains(key)) return fallback;
        if (!o.value(key).isString()) {
            fail(QStringLiteral("'%1' 값이 글자가 아닙니다").arg(key));
            return fallback;
        }
        const QString name = o.value(key).toString();
        // "none" stands for no colour: an invalid QColor, which colorText writes back as "none"
        // and which for fillColor means not filled.
        if (name == QLatin1String("none")) return {};
        const QColor c = QColor::fromString(name);
        if (!c.isValid()) fail(QStringLiteral("'%1' 색이 올바르지 않습니다").arg(key));
        return c.isValid() ? c : fallback;
    }
    // A section that must be an object (or absent: empty).
    QJsonObject object(const QJsonObject& o, const QString& key) {
        if (!o.contains(key)) return {};
        // On a wrong type the fault is recorded and toObject gives an empty object, so later reads
        // from it see only absent keys and take their fallbacks.
        if (!o.value(key).isObject()) fail(QStringLiteral("'%1' 값이 항목 묶음({ })이 아닙니다").arg(key));
        return o.value(key).toObject();
    }
    // A list that must be an array (or absent: empty).
    QJsonArray array(const QJsonObject& o, const QString& key) {
        if (!o.contains(key)) return {};
        // As with object: a wrong type records the fault and yields an empty list.
        if (!o.value(key).isArray()) fail(QStringLiteral("'%1' 값이 목록([ ])이 아닙니다").arg(key));
        return o.value(key).toArray();
    }
    // Maps a string value through a name table. An unknown name such as "type": "chart" records a
    // fault naming both the key and the value, and gives the fallback.
    template <typename E>
    E choice(const QJsonObject& o, const QString& key, E fallback,
             const QList<std::pair<QString, E>>& names) {
        if (!o.contains(key)) return fallback;
        if (!o.value(key).isString()) {
            fail(QStringLiteral("'%1' 값이 글자가 아닙니다").arg(key));
            return fallback;
        }
        const QString value = o.value(key).toString();
        for (const auto& [n, e] : names)
            if (n == value) return e;
        fail(QStringLiteral("'%1' 값 '%2'을(를) 알 수 없습니다").arg(key, value));
        return fallback;
    }
};

// Each table pairs file names with values; choice and nameOf search them in order, and the first
// entry doubles as nameOf's fallback.
const QList<std::pair<QString, ObjectKind>> KindNames{{"picture", ObjectKind::Picture},
                                                      {"text", ObjectKind::Text},
                                                      {"richtext", ObjectKind::RichText},
                                                      {"shape", ObjectKind::Shape},
                                                      {"barcode", ObjectKind::Barcode}};
const QList<std::pair<QString, PictureFit>> FitNames{{"fit", PictureFit::Fit},
                                                     {"stretch", PictureFit::Stretch},
                                                     {"keepaspect", PictureFit::KeepAspect},
                                                     {"centre", PictureFit::Centre}};
const QList<std::pair<QString, ShapeKind>> ShapeNames{
    {"line", ShapeKind::Line}, {"rectangle", ShapeKind::Rectangle}, {"ellipse", ShapeKind::Ellipse}};
const QList<std::pair<QString, Qt::Alignment>> HAlignNames{{"left", Qt::AlignLeft},
                                                           {"center", Qt::AlignHCenter},
                                                           {"right", Qt::AlignRight},
                                                           {"justify", Qt::AlignJustify}};
const QList<std::pair<QString, Qt::Alignment>> VAlignNames{
    {"top", Qt::AlignTop}, {"middle", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};

// Reverse lookup for writing. A value not in the table, such as an alignment with two horizontal
// bits set, is written as the table's first name.
template <typename E> QString nameOf(E value, const QList<std::pair<QString, E>>& names) {
    for (const auto& [n, e] : names)
        if (e == value) return n;
    return names.first().first;
}

// Opaque colours lose the alpha digits: red is "#ff0000", while half-transparent red keeps them as
// "#80ff0000".
QString colorText(const QColor& c) {
    if (!c.isValid()) return QStringLiteral("none");
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Removes the known keys and leaves what goes into `unknown`; the parameter is a copy, so the
// caller's object is untouched.
QJsonObject without(QJsonObject o, const QStringList& keys) {
    for (const QString& k : keys)
        o.remove(k);
    return o;
}

// Keys parseTemplate reads from "page"; they are stripped from the page's unknown object, so
// serializeTemplate's own insertions are their only source.
const QStringList PageKeys{"paper",      "width",     "height",      "orientation",
                           "marginLeft", "marginTop", "marginRight", "marginBottom"};
// Every property key of every kind is listed. A key that belongs to another kind, such as a
// "penColor" on a text object, is read into the struct rather than kept in `unknown`, and
// writeObject then leaves it out.
const QStringList ObjectKeys{"type",     "name",  "x",         "y",       "width",    "height",
                             "field",    "fit",   "text",      "font",    "fontSize", "bold",
                             "italic",   "color", "halign",    "valign",  "shape",    "penColor",
                             "penWidth", "fill",  "symbology", "showText"};

ReportObject readObject(Reader& r, const QJsonObject& o) {
    ReportObject obj;
    // choice returns its fallback silently for an absent key, so a missing type is reported here;
    // the object is still read as Text.
    if (!o.contains(QStringLiteral("type"))) r.fail(QStringLiteral("개체의 'type'이 없습니다"));
    obj.kind = r.choice(o, QStringLiteral("type"), ObjectKind::Text, KindNames);
    obj.name = r.text(o, QStringLiteral("name"), {});
    // x and y may be negative, which places the object partly left of or above the page; width and
    // height may not.
    obj.rect = QRectF(r.length(o, QStringLiteral("x"), 0, true), r.length(o, QStringLiteral("y"), 0, true),
                      r.length(o, QStringLiteral("width"), 0), r.length(o, QStringLiteral("height"), 0));
    obj.field = r.text(o, QStringLiteral("field"), obj.field);
    obj.fit = r.choice(o, QStringLiteral("fit"), obj.fit, FitNames);
    obj.text = r.text(o, QStringLiteral("text"), {});
    // Rich text is checked against the nesting and length limits while loading, so a file with
    // tables nested seven deep is refused as damaged.
    if (obj.kind == ObjectKind::RichText)
        if (const QString fault = richTextLimitFault(obj.text); !fault.isEmpty()) r.fail(fault);
    obj.fontFamily = r.text(o, QStringLiteral("font"), obj.fontFamily);
    obj.fontSize = r.length(o, QStringLiteral("fontSize"), obj.fontSize);
    // length already refuses negative and huge values; this narrows the size to 1–1000 points, so
    // 0.5 or 2000 fails.
    if (obj.fontSize < 1 || obj.fontSize > 1000) r.fail(QStringLiteral("'fontSize' 값이 올바르지 않습니다"));
    obj.bold = r.flag(o, QStringLiteral("bold"), false);
    obj.italic = r.flag(o, QStringLiteral("italic"), false);
    obj.color = r.color(o, QStringLiteral("color"), obj.color);
    // Each half has its own default and the two are OR-ed, so a file with only "halign": "right"
    // gives AlignRight|AlignTop.
    obj.alignment = r.choice(o, QStringLiteral("halign"), Qt::Alignment(Qt::AlignLeft), HAlignNames) |
                    r.choice(o, QStringLiteral("valign"), Qt::Alignment(Qt::AlignTop), VAlignNames);
    obj.shape = r.choice(o, QStringLiteral("shape"), obj.shape, ShapeNames);
    obj.penColor = r.color(o, QStringLiteral("penColor"), obj.penColor);
    obj.penWidth = r.length(o, QStringLiteral("penWidth"), obj.penWidth);
    obj.fillColor = r.color(o, QStringLiteral("fill"), {});
    obj.symbology = r.text(o, QStringLiteral("symbology"), obj.symbology);
    obj.showText = r.flag(o, QStringLiteral("showText"), obj.showText);
    obj.unknown = without(o, ObjectKeys);
    return obj;
}

// Starts from the unknown keys and writes the known ones over them. Only the properties of the
// object's kind are written, so a picture's font or a shape's text is dropped and returns as the
// default on the next load.
QJsonObject writeObject(const ReportObject& obj) {
    QJsonObject o = obj.unknown;
    o.insert(QStringLiteral("type"), kindName(obj.kind));
    if (!obj.name.isEmpty()) o.insert(QStringLiteral("name"), obj.name);
    o.insert(QStringLiteral("x"), obj.rect.x());
    o.insert(QStringLiteral("y"), obj.rect.y());
    o.insert(QStringLiteral("width"), obj.rect.width());
    o.insert(QStringLiteral("height"), obj.rect.height());
    switch (obj.kind) {
    case ObjectKind::Picture:
        o.insert(QStringLiteral("field"), obj.field);
        o.insert(QStringLiteral("fit"), fitName(obj.fit));
        break;
    case ObjectKind::Text:
    case ObjectKind::RichText:
        o.insert(QStringLiteral("text"), obj.text);
        o.insert(QStringLiteral("font"), obj.fontFamily);
        o.insert(QStringLiteral("fontSize"), obj.fontSize);
        o.insert(QStringLiteral("color"), colorText(obj.color));
        // Bold, italic and alignment are written for plain text only.
        if (obj.kind == ObjectKind::Text) {
            o.insert(QStringLiteral("bold"), obj.bold);
            o.insert(QStringLiteral("italic"), obj.italic);
            // The masks split the combined alignment back into the two names;
            // AlignHCenter|AlignBottom gives "center" and "bottom".
            o.insert(QStringLiteral("halign"),
                     nameOf(Qt::Alignment(obj.alignment & Qt::AlignHorizontal_Mask), HAlignNames));
            o.insert(QStringLiteral("valign"),
                     nameOf(Qt::Alignment(obj.alignment & Qt::AlignVertical_Mask), VAlignNames));
        }
        break;
    case ObjectKind::Shape:
        o.insert(QStringLiteral("shape"), shapeName(obj.shape));
        o.insert(QStringLiteral("penColor"), colorText(obj.penColor));
        o.insert(QStringLiteral("penWidth"), obj.penWidth);
        o.insert(QStringLiteral("fill"), colorText(obj.fillColor));
        break;
    case ObjectKind::Barcode:
        o.insert(QStringLiteral("symbology"), obj.symbology);
        o.insert(QStringLiteral("text"), obj.text);
        o.insert(QStringLiteral("showText"), obj.showText);
        o.insert(QStringLiteral("color"), colorText(obj.color));
        break;
    }
    return o;
}

} // namespace

// The length is checked first. Then each '<' is examined, counting "<table" as one level in and
// "</table" as one level out, case-insensitively. A letter or digit right after the name marks a
// different tag, so "<tablex>" is skipped while "<table>" and "<TABLE border=1>" count. Depth
// never goes below zero, so stray closing tags cannot bank levels: "</table></table>" followed by
// seven opening tables still fails at the seventh.
QString richTextLimitFault(const QString& html) {
    if (html.size() > RichTextMaxLength)
        return QStringLiteral("서식 있는 글이 너무 깁니다 (%1자까지)").arg(RichTextMaxLength);
    int depth = 0;
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0;
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        const QStringView rest = QStringView(html).mid(at + 1);
        const bool closing = rest.startsWith(QLatin1Char('/'));
        const QStringView name = rest.mid(closing ? 1 : 0);
        if (!name.startsWith(QLatin1String("table"), Qt::CaseInsensitive)) continue;
        if (name.size() > 5 && name.at(5).isLetterOrNumber()) continue; // another tag, <tablex>
        depth += closing ? -1 : 1;
        depth = std::max(depth, 0);
        if (depth > RichTextMaxTableDepth)
            return QStringLiteral("서식 있는 글의 표가 너무 깊이 겹쳐 있습니다 (%1겹까지)")
                .arg(RichTextMaxTableDepth);
    }
    return {};
}

// Compares case-insensitively, so "a4" gives 210×297. "Custom" and unknown names give an empty
// size, which callers take as the sign to use the custom size.
QSizeF paperSize(const QString& paper) {
    for (const PaperEntry& p : Papers)
        if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return {p.width, p.height};
    return {};
}

// parseTemplate uses this list to decide whether a paper name is known.
QStringList paperNames() {
    QStringList names;
    for (const PaperEntry& p : Papers)
        names << QString::fromLatin1(p.name);
    names << QStringLiteral("Custom");
    return names;
}

// A listed paper's size wins over customSize. Landscape swaps the sides, so A4 landscape is
// 297×210.
QSizeF PageSetup::pageSize() const {
    QSizeF size = paperSize(paper);
    if (size.isEmpty()) size = customSize;
    return landscape ? size.transposed() : size;
}

QString kindName(ObjectKind kind) {
    return nameOf(kind, KindNames);
}
QString fitName(PictureFit fit) {
    return nameOf(fit, FitNames);
}
QString shapeName(ShapeKind shape) {
    return nameOf(shape, ShapeNames);
}

// The format tag and version are written over any same-named unknown keys. QJsonObject orders its
// keys by name, so the bytes depend only on the template's contents.
QByteArray serializeTemplate(const ReportTemplate& report) {
    QJsonObject root = report.unknown;
    root.insert(QStringLiteral("format"), FormatTag);
    root.insert(QStringLiteral("version"), ReportTemplate::CurrentVersion);

    QJsonObject page = report.page.unknown;
    const PageSetup& p = report.page;
    page.insert(QStringLiteral("paper"), p.paper);
    // Width and height are written only for papers outside the table, that is Custom. For A4 the
    // customSize is not stored and comes back as 210×297 on load.
    if (paperSize(p.paper).isEmpty()) {
        page.insert(QStringLiteral("width"), p.customSize.width());
        page.insert(QStringLiteral("height"), p.customSize.height());
    }
    page.insert(QStringLiteral("orientation"),
                p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    page.insert(QStringLiteral("marginLeft"), p.marginLeft);
    page.insert(QStringLiteral("marginTop"), p.marginTop);
    page.insert(QStringLiteral("marginRight"), p.marginRight);
    page.insert(QStringLiteral("marginBottom"), p.marginBottom);
    root.insert(QStringLiteral("page"), page);

    QJsonArray pages;
    for (const ReportPage& rp : report.pages) {
        QJsonObject po = rp.unknown;
        QJsonArray objects;
        for (const ReportObject& obj : rp.objects)
            objects.append(writeObject(obj));
        po.insert(QStringLiteral("objects"), objects);
        pages.append(po);
    }
    root.insert(QStringLiteral("pages"), pages);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ParseResult parseTemplate(const QByteArray& bytes) {
    // Every fault ends in the same wrapper message with the cause in parentheses, together with an
    // empty template.
    const auto damaged = [](const QString& why) {
        return ParseResult{ReportTemplate{},
                           QStringLiteral("앗! 리포트 양식파일이 손상되었습니다..!\n(%1)").arg(why)};
    };
    QJsonParseError jsonError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &jsonError);
    // Structural damage returns at once, before any Reader is made.
    if (jsonError.error != QJsonParseError::NoError || !doc.isObject())
        return damaged(QStringLiteral("리포트 양식파일 형식이 아닙니다"));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != FormatTag)
        return damaged(QStringLiteral("리포트 양식파일 형식이 아닙니다"));
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    if (versionValue.isUndefined()) return damaged(QStringLiteral("버전 표시가 없습니다"));
    // A whole number from 1 up; "1", 1.5, 0 or true are not versions of this format.
    const double versionNumber = versionValue.toDouble(0);
    if (!versionValue.isDouble() || versionNumber < 1 || versionNumber != std::floor(versionNumber) ||
        versionNumber > 1e9)
        return damaged(QStringLiteral("버전 표시 '%1'이(가) 올바르지 않습니다")
                           .arg(QString::fromUtf8(QJsonDocument(QJsonArray{versionValue})
                                                      .toJson(QJsonDocument::Compact)
                                                      .mid(1)
                                                      .chopped(1)
                                                      .left(40))));
    const int version = int(versionNumber);
    // A whole number above CurrentVersion, such as 2 while CurrentVersion is 1, gets its own
    // message instead of the damaged one.
    if (version > ReportTemplate::CurrentVersion)
        return ParseResult{
            ReportTemplate{},
            QStringLiteral("앗! 이 리포트 양식파일은 더 새 버전의 프로그램에서 만들어졌습니다..!\n"
                           "(양식 버전 %1, 이 프로그램은 %2까지 읽습니다)")
                .arg(version)
                .arg(ReportTemplate::CurrentVersion)};

    Reader r;
    ReportTemplate t;
    // A missing "page" gives an empty object, so every page setting falls back to PageSetup's
    // defaults: A4, portrait and 10 mm margins.
    const QJsonObject page = r.object(root, QStringLiteral("page"));
    t.page.paper = r.text(page, QStringLiteral("paper"), t.page.paper);
    // The check is case-insensitive like paperSize, and the name is kept as written.
    if (!paperNames().contains(t.page.paper, Qt::CaseInsensitive))
        r.fail(QStringLiteral("용지 '%1'을(를) 알 수 없습니다").arg(t.page.paper));
    // Only papers outside the table read width and height, which default to 210×297; a side under
    // 10 mm is refused.
    if (paperSize(t.page.paper).isEmpty()) {
        t.page.customSize = QSizeF(r.length(page, QStringLiteral("width"), 210),
                                   r.length(page, QStringLiteral("height"), 297));
        if (t.page.customSize.width() < 10 || t.page.customSize.height() < 10)
            r.fail(QStringLiteral("용지 크기가 너무 작습니다"));
    }
    t.page.landscape = r.choice(page, QStringLiteral("orientation"), false,
                                QList<std::pair<QString, bool>>{{"portrait", false}, {"landscape", true}});
    t.page.marginLeft = r.length(page, QStringLiteral("marginLeft"), t.page.marginLeft);
    t.page.marginTop = r.length(page, QStringLiteral("marginTop"), t.page.marginTop);
    t.page.marginRight = r.length(page, QStringLiteral("marginRight"), t.page.marginRight);
    t.page.marginBottom = r.length(page, QStringLiteral("marginBottom"), t.page.marginBottom);
    t.page.unknown = without(page, PageKeys);

    // Unlike "page", "pages" must be present and must be an array.
    const QJsonValue pagesValue = root.value(QStringLiteral("pages"));
    if (!pagesValue.isArray()) return damaged(QStringLiteral("'pages' 목록이 없습니다"));
    // The default template already holds one page, which has to go before the file's pages are
    // appended.
    t.pages.clear();
    for (const QJsonValue& pv : pagesValue.toArray()) {
        if (!pv.isObject()) return damaged(QStringLiteral("페이지 항목이 올바르지 않습니다"));
        const QJsonObject po = pv.toObject();
        ReportPage rp;
        // A non-array "objects" is a Reader fault and gives no objects; a missing one simply gives
        // an empty page.
        for (const QJsonValue& ov : r.array(po, QStringLiteral("objects"))) {
            if (!ov.isObject()) return damaged(QStringLiteral("개체 항목이 올바르지 않습니다"));
            rp.objects.append(readObject(r, ov.toObject()));
        }
        rp.unknown = without(po, {QStringLiteral("objects")});
        t.pages.append(rp);
    }
    // Keeps the rule that a template has at least one page, so "pages": [] loads as one empty
    // page.
    if (t.pages.isEmpty()) t.pages.append(ReportPage{});
    t.unknown = without(root, {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("page"),
                               QStringLiteral("pages")});
    // The Reader's fault is looked at only here, after all values are read, and turns the whole
    // result into the damaged one.
    if (r.failed()) return damaged(r.fault);
    return ParseResult{t, {}};
}

ParseResult loadTemplate(const QString& path) {
    // 16 MiB; a larger file is refused before it is parsed.
    constexpr qint64 SizeLimit = 16 * 1024 * 1024;
    const core::OutsideFile file = core::OutsideFile::read(path, SizeLimit);
    // A missing file is not an error: the default template comes back with an empty error.
    if (file.missing()) return ParseResult{};
    if (file.status == core::OutsideFile::Status::TooLarge)
        return ParseResult{ReportTemplate{}, QStringLiteral("앗! 리포트 양식파일이 너무 큽니다..!")};
    if (!file.ok())
        return ParseResult{ReportTemplate{},
                           QStringLiteral("앗! 리포트 양식파일을 읽을 수 없습니다..!\n%1").arg(file.reason)};
    return parseTemplate(file.bytes);
}

QString saveTemplate(const ReportTemplate& report, const QString& path) {
    // The result converts to true on success; otherwise its error text follows the path in the
    // message.
    const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, serializeTemplate(report));
    if (written) return {};
    return QStringLiteral("앗! 리포트 양식파일을 저장하지 못했습니다..!\n%1\n%2").arg(path, written.error);
}

} // namespace output::report
