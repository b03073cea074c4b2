#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace output::report {

// Page setup of a template; every length is in millimetres.
struct PageSetup {
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, Legal or Custom
    QSizeF customSize{210, 297};          // portrait width and height, used for Custom only
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QJsonObject unknown; // keys this version does not know, written back unchanged

    // Width and height of the page as it is printed (orientation applied).
    QSizeF pageSize() const;
    bool operator==(const PageSetup&) const = default;
};

enum class ObjectKind { Picture, Text, RichText, Shape, Barcode };
enum class PictureFit { Fit, Stretch, KeepAspect, Centre };
enum class ShapeKind { Line, Rectangle, Ellipse };

// One object placed on a page. Only the properties of its kind are stored in a file.
struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // millimetres from the page's top-left corner

    // Picture: the field it shows ("frTbCode.Graphic") and how the picture fills the frame.
    QString field = QStringLiteral("frTbCode.Graphic");
    PictureFit fit = PictureFit::Fit;

    // Text (plain text with [expressions]) and rich text (an HTML subset, expressions allowed too).
    QString text;
    QString fontFamily = QStringLiteral("NanumGothic");
    double fontSize = 12; // points
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;

    // Shape.
    ShapeKind shape = ShapeKind::Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 0.3; // millimetres
    QColor fillColor;      // invalid: not filled

    // Bar code: symbology name (see barcodeSymbologies()) and the data, an expression.
    QString symbology = QStringLiteral("QR");
    bool showText = true;

    QJsonObject unknown;

    bool operator==(const ReportObject&) const = default;
};

struct ReportPage {
    QList<ReportObject> objects;
    QJsonObject unknown;
    bool operator==(const ReportPage&) const = default;
};

// A report template as kept in a ".frf" file (format described in docs/report-templates.md).
struct ReportTemplate {
    static constexpr int CurrentVersion = 1;

    PageSetup page;
    QList<ReportPage> pages{ReportPage{}};
    QJsonObject unknown;

    bool operator==(const ReportTemplate&) const = default;
};

struct ParseResult {
    ReportTemplate report; // empty (one empty page) when parsing failed
    QString error;         // empty on success; otherwise a Korean text for the user
    bool ok() const { return error.isEmpty(); }
};

// The bytes of a template file. The same template always gives the same bytes.
QByteArray serializeTemplate(const ReportTemplate& report);
ParseResult parseTemplate(const QByteArray& bytes);

// Reads a template file. A missing file gives an empty template and no error.
ParseResult loadTemplate(const QString& path);
// Writes a template file through a temporary file; returns an error text, empty on success.
QString saveTemplate(const ReportTemplate& report, const QString& path);

// Limits of a rich-text object: laying out tables inside tables takes time that grows steeply with
// the depth, so deeper nesting and longer texts are refused (when loading, and again when painting
// texts that grew through their expressions).
inline constexpr int RichTextMaxTableDepth = 6;
inline constexpr qsizetype RichTextMaxLength = 100000;
// Empty when `html` is within the limits; otherwise a Korean reason.
QString richTextLimitFault(const QString& html);

// Paper names and their portrait sizes in millimetres.
QSizeF paperSize(const QString& paper);
QStringList paperNames();

// Text names used in files for the enumerations above.
QString kindName(ObjectKind kind);
QString fitName(PictureFit fit);
QString shapeName(ShapeKind shape);

} // namespace output::report
