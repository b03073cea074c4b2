/*
 * Turns a template and its data into pages. paintObject sends each object to a painter for its
 * kind, and all of them work in millimetres. PreparedReport repeats the template's pages once per
 * data row and paints any page by index. pageImage, printReport, exportPdf and exportImages send
 * those pages to an image, a printer, a PDF or picture files. Text is laid out at 720 units per
 * inch, so line breaks do not depend on the device that paints. SealedTextDocument loads no
 * outside resource except size-limited pictures inside AppDir.
 */
#include "output/report/ReportRenderer.h"

#include "core/AppPaths.h"
#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"
#include "output/report/Barcode.h"
#include "output/report/PdfTextLayer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace output::report {

namespace {

// Texts are laid out in units of 1/720 inch, fine enough that whole-pixel font sizes lose nothing.
constexpr double TextUnitsPerMm = 720 / 25.4;

// Built once: a 1×1 image at 720 dpi, so rich-text layout metrics match TextUnitsPerMm whatever
// device paints.
const QImage& textLayoutDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(720 / 0.0254));
        image.setDotsPerMeterY(qRound(720 / 0.0254));
        return image;
    }();
    return device;
}

QFont objectFont(const ReportObject& object) {
    QFont font(object.fontFamily);
    // 720 / 72 = 10 pixels per point, so 9.5 pt gives 95 pixels; the smallest size is 1.
    font.setPixelSize(std::max(1, int(std::lround(object.fontSize * 10)))); // points at 720 units/inch
    font.setBold(object.bold);
    font.setItalic(object.italic);
    return font;
}

void paintText(QPainter& painter, const ReportObject& object, const QString& text) {
    painter.save();
    painter.translate(object.rect.topLeft());
    // After this scale, one unit is 1/720 inch. A 50 mm wide box is about 1417 units.
    painter.scale(1 / TextUnitsPerMm, 1 / TextUnitsPerMm);
    const QRectF box(0, 0, object.rect.width() * TextUnitsPerMm, object.rect.height() * TextUnitsPerMm);
    // Text that does not fit the frame is cut off at its edges.
    painter.setClipRect(box);
    painter.setFont(objectFont(object));
    painter.setPen(object.color);
    painter.drawText(box, int(object.alignment) | Qt::TextWordWrap, text);
    painter.restore();
}

// A rich-text document that loads nothing by itself: no style sheet, picture or background from a
// path or address the text names. Only pictures the template names by a relative path inside AppDir
// are shown; every other picture name gets an empty picture, so Qt never reads the file either.
class SealedTextDocument : public QTextDocument {
public:
    // Answers every URL with nothing, so Qt fetches no file or address. Pictures arrive only
    // through settlePictures.
    QVariant loadResource(int, const QUrl&) override { return {}; }

    // Gives every picture the document names (images, backgrounds) its content before layout.
    void settlePictures() {
        QStringList names;
        for (const QTextFormat& format : allFormats()) {
            if (format.isImageFormat()) names << format.toImageFormat().name();
            if (format.hasProperty(QTextFormat::BackgroundImageUrl))
                names << format.stringProperty(QTextFormat::BackgroundImageUrl);
        }
        for (const QString& name : names)
            addResource(QTextDocument::ImageResource, QUrl(name), templatePicture(name));
    }

private:
    static QImage templatePicture(const QString& name) {
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        const QUrl url(name);
        // Empty names, absolute paths and URLs with a scheme all get the transparent 1×1 picture.
        if (name.isEmpty() || !url.isRelative() || QDir::isAbsolutePath(name)) return empty;
        const QString appDir = QFileInfo(core::AppPaths::appDir()).canonicalFilePath();
        const QString path = QFileInfo(QDir(appDir).filePath(url.path())).canonicalFilePath();
        // Canonical paths resolve symbolic links and "..", so a name leading outside AppDir fails
        // the prefix test. The added '/' stops a sibling folder whose name starts with AppDir's
        // name from matching. A file that does not exist gives an empty path.
        if (appDir.isEmpty() || path.isEmpty() || !path.startsWith(appDir + QLatin1Char('/'))) return empty;
        const core::OutsideFile file = core::OutsideFile::read(path, MaxPictureBytes);
        if (!file.ok()) return empty;
        QImage image;
        QBuffer buffer(const_cast<QByteArray*>(&file.bytes));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The size is read from the header before decoding. 8000×6000 is 48 million pixels, over
        // the limit, and an unknown size is refused too; both give the empty picture.
        if (reader.size().isValid() &&
            qint64(reader.size().width()) * reader.size().height() <= MaxPicturePixels)
            image = reader.read();
        return image.isNull() ? empty : image;
    }

    static constexpr qint64 MaxPictureBytes = 16 * 1024 * 1024;
    static constexpr qint64 MaxPicturePixels = 40 * 1000 * 1000;
};

// A red frame with a cross. Pen width 0 is cosmetic: one device pixel at any scale.
void paintRefused(QPainter& painter, const QRectF& frame) {
    painter.save();
    painter.setPen(QPen(Qt::red, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    painter.restore();
}

void paintRichText(QPainter& painter, const ReportObject& object, const QString& html) {
    // Expressions may have made the text longer than the template was allowed to hold.
    if (!richTextLimitFault(html).isEmpty()) {
        paintRefused(painter, object.rect);
        return;
    }
    SealedTextDocument doc;
    doc.setDocumentMargin(0);
    QFont font(object.fontFamily);
    // Set in points, unlike plain text; the 720 dpi layout device turns this into the same pixel
    // scale.
    font.setPointSizeF(object.fontSize);
    doc.setDefaultFont(font);
    // The object's colour comes from a default style sheet, so colours in the HTML itself still
    // win.
    doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(object.color.name()));
    doc.setHtml(html);
    // Pictures are settled before the layout exists, so nothing is laid out with a picture unread.
    doc.settlePictures();
    // The layout device is set before the text width, so the width is measured in 720 dpi units.
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&textLayoutDevice()));
    doc.setTextWidth(object.rect.width() * TextUnitsPerMm);
    painter.save();
    painter.translate(object.rect.topLeft());
    painter.scale(1 / TextUnitsPerMm, 1 / TextUnitsPerMm);
    const QRectF box(0, 0, object.rect.width() * TextUnitsPerMm, object.rect.height() * TextUnitsPerMm);
    painter.setClipRect(box);
    doc.drawContents(&painter, box);
    painter.restore();
}

void paintShape(QPainter& painter, const ReportObject& object) {
    painter.save();
    QPen pen(object.penColor, object.penWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // There is no pen when the width is 0 or less or the colour is invalid. Flat caps and mitre
    // joins keep strokes from reaching past line ends and corners.
    painter.setPen(object.penWidth > 0 && object.penColor.isValid() ? pen : QPen(Qt::NoPen));
    painter.setBrush(object.fillColor.isValid() ? QBrush(object.fillColor) : QBrush(Qt::NoBrush));
    switch (object.shape) {
    case ShapeKind::Line:
        // The line runs along the rect's diagonal, from top-left to bottom-right.
        painter.drawLine(object.rect.topLeft(), object.rect.bottomRight());
        break;
    case ShapeKind::Rectangle:
        painter.drawRect(object.rect);
        break;
    case ShapeKind::Ellipse:
        painter.drawEllipse(object.rect);
        break;
    }
    painter.restore();
}

void paintPicture(QPainter& painter, const ReportObject& object, const ReportData& data,
                  const PageContext& page) {
    const QVariant value = data.field(object.field, page.row);
    // Only a QImage field paints. Text, numbers or missing fields leave the frame empty.
    if (value.typeId() != QMetaType::QImage) return;
    const QImage image = value.value<QImage>();
    if (image.isNull()) return;
    painter.save();
    // IntersectClip keeps the page clip, so a picture larger than its frame is cut at the frame.
    painter.setClipRect(object.rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureTarget(image.size(), object.rect, object.fit), image);
    painter.restore();
}

} // namespace

// The natural size assumes 96 dpi: 960×480 pixels is 254×127 mm. In a 100×100 mm frame, Fit gives
// 100×50 placed 25 mm down. KeepAspect only shrinks, Centre keeps the natural size, and Stretch
// fills the frame. An empty image or frame gives an empty rect.
QRectF pictureTarget(const QSize& pixels, const QRectF& frame, PictureFit fit) {
    if (pixels.isEmpty() || frame.isEmpty()) return {};
    const QSizeF natural(pixels.width() * 25.4 / 96, pixels.height() * 25.4 / 96);
    QSizeF size;
    switch (fit) {
    case PictureFit::Stretch:
        return frame;
    case PictureFit::Fit:
        size = natural.scaled(frame.size(), Qt::KeepAspectRatio);
        break;
    case PictureFit::KeepAspect:
        // KeepAspect never enlarges: a picture that already fits keeps its natural size.
        size = natural.width() <= frame.width() && natural.height() <= frame.height()
                   ? natural
                   : natural.scaled(frame.size(), Qt::KeepAspectRatio);
        break;
    case PictureFit::Centre:
        size = natural;
        break;
    }
    return QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void paintObject(QPainter& painter, const ReportObject& object, const ReportData& data,
                 const PageContext& page) {
    switch (object.kind) {
    case ObjectKind::Picture:
        paintPicture(painter, object, data, page);
        break;
    case ObjectKind::Text:
        paintText(painter, object, expandExpressions(object.text, data, page));
        break;
    case ObjectKind::RichText:
        paintRichText(painter, object, expandExpressions(object.text, data, page, true));
        break;
    case ObjectKind::Shape:
        paintShape(painter, object);
        break;
    case ObjectKind::Barcode:
        // Barcode text is expanded without HTML escaping, like plain text.
        paintBarcode(
            painter, object.rect,
            encodeBarcode(object.symbology, expandExpressions(object.text, data, page), object.showText),
            object.color);
        break;
    }
}

PreparedReport::PreparedReport(ReportTemplate report, ReportData data)
    : template_(std::move(report))
    , data_(std::move(data)) {
    // One empty page is added when there are none, so pageCount never works with zero and
    // paintPage never divides by zero.
    if (template_.pages.isEmpty()) template_.pages.append(ReportPage{});
}

int PreparedReport::pageCount() const {
    // Two template pages and three rows give six pages.
    return int(template_.pages.size()) * data_.rowCount();
}

void PreparedReport::paintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= pageCount()) return;
    const int perRow = int(template_.pages.size());
    // With 2 template pages, index 3 is page number 4 and uses row 1 and template page 1.
    const PageContext context{index + 1, pageCount(), index / perRow};
    painter.save();
    // Nothing is drawn outside the page, which here is measured in millimetres.
    painter.setClipRect(QRectF(QPointF(0, 0), pageSizeMm()), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportObject& object : template_.pages.at(index % perRow).objects)
        paintObject(painter, object, data_, context);
    painter.restore();
}

QImage PreparedReport::pageImage(int index, double dotsPerInch) const {
    const double pxPerMm = dotsPerInch / 25.4;
    // A 210 mm wide page at 300 dpi gives lround(2480.3) = 2480 pixels. Each side is at least 1
    // pixel.
    const QSize size(std::max(1, int(std::lround(pageSizeMm().width() * pxPerMm))),
                     std::max(1, int(std::lround(pageSizeMm().height() * pxPerMm))));
    QImage image(size, QImage::Format_RGB32);
    // A failed allocation returns a null image, which exportImages reports as an error.
    if (image.isNull()) return image;
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(pxPerMm, pxPerMm);
    paintPage(painter, index);
    return image;
}

QPrinter& sharedPrinter() {
    // A single high-resolution printer for the whole program, shared by page setup and printing
    // and kept until exit.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void applyPageSetup(QPrinter& printer, const PageSetup& setup) {
    // For landscape the size is transposed before it becomes a QPageSize, and the orientation goes
    // to QPageLayout on its own.
    const QSizeF portrait = setup.landscape ? setup.pageSize().transposed() : setup.pageSize();
    const QPageSize pageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Full page with zero margins puts the painter's origin at the paper's corner.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(pageSize,
                                      setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QString printReport(QPrinter& printer, const PreparedReport& report) {
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("앗! 인쇄를 시작할 수 없습니다..!");
    // With the whole sheet in use the painter's origin is the paper's corner.
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // The scale comes from the paper width alone and is used for both directions.
    const double pxPerMm = paper.width() / report.pageSizeMm().width();
    int first = 0, last = report.pageCount() - 1;
    // fromPage is 1-based, so 2 to 3 prints indices 1 and 2. If toPage is below fromPage, only the
    // first page prints. If fromPage is past the end, nothing prints.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, std::max(first, printer.toPage() - 1));
    }
    for (int i = first; i <= last; ++i) {
        // newPage goes between pages, never before the first.
        if (i > first && !printer.newPage()) {
            painter.end();
            return QStringLiteral("앗! 인쇄 중 오류가 발생했습니다..!");
        }
        painter.save();
        painter.scale(pxPerMm, pxPerMm);
        report.paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end()) return QStringLiteral("앗! 인쇄를 마치지 못했습니다..!");
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("앗! 인쇄 중 오류가 발생했습니다..!");
    return {};
}

QString exportPdf(const PreparedReport& report, const QString& path) {
    // The PDF is printed into a temporary folder, repaired and then written to the target. The
    // folder is removed when scratch goes out of scope.
    QTemporaryDir scratch;
    if (!scratch.isValid()) return QStringLiteral("앗! 임시 폴더를 만들 수 없습니다..!");
    const QString temp = scratch.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp);
    printer.setCreator(QStringLiteral("Pixora"));
    applyPageSetup(printer, report.reportTemplate().page);
    if (QString why = printReport(printer, report); !why.isEmpty()) return why;
    QFile file(temp);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("앗! PDF 파일을 만들지 못했습니다..!");
    // The text layer is repaired before the bytes reach the target path.
    const QString why = core::SafeFileWriter::write(path, repairPdfTextLayer(file.readAll())).error;
    if (!why.isEmpty()) return QStringLiteral("앗! 파일을 저장하지 못했습니다..!\n%1\n%2").arg(path, why);
    return {};
}

QStringList exportImageNames(const PreparedReport& report, const QString& path) {
    const int pages = report.pageCount();
    // A single page keeps the given path. With more pages, each name gets a number: "a.b.png" with
    // 3 pages gives a.b_1.png to a.b_3.png.
    if (pages <= 1) return {path};
    const QFileInfo info(path);
    QStringList names;
    for (int i = 0; i < pages; ++i)
        names << info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_%1").arg(i + 1) +
                     (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
    return names;
}

QString exportImages(const PreparedReport& report, const QString& path, const char* format,
                     double dotsPerInch) {
    const QStringList targets = exportImageNames(report, path);
    for (int i = 0; i < targets.size(); ++i) {
        const QString& target = targets.at(i);
        const QImage image = report.pageImage(i, dotsPerInch);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // JPEG is saved at quality 90; other formats use the writer's default (-1).
        if (image.isNull() || !image.save(&buffer, format, qstrcmp(format, "JPEG") == 0 ? 90 : -1))
            return QStringLiteral("앗! 그림 파일을 만들지 못했습니다..!\n%1").arg(target);
        const QString why = core::SafeFileWriter::write(target, bytes).error;
        // Stops at the first failure; files written before it stay on disk.
        if (!why.isEmpty())
            return QStringLiteral("앗! 파일을 저장하지 못했습니다..!\n%1\n%2").arg(target, why);
    }
    return {};
}

} // namespace output::report
