/*
 * Tests for the report engine, built on one shared picture, one data set and one template that
 * sets every field, so most tests compare against known colours, dates and page numbers. Templates
 * are checked for exact write-read-write round trips and for refusing damaged input as a whole.
 * Expression expansion, picture placement and bar code encoding are checked in isolation. Print
 * runs go through PDF or page images and are read back by text extraction, rendering at a chosen
 * dpi, pixel comparison and an external bar code reader.
 */
#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "output/report/Barcode.h"
#include "output/report/ReportRenderer.h"
#include "output/report/ReportTemplate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

using namespace output::report;

namespace {

// A picture of four coloured quadrants, so both placement and orientation show in a rendering.
QImage quadrants(int w = 400, int h = 240) {
    // The right and lower fills use w - w / 2 and h - h / 2, so odd sizes leave no gap: for w =
    // 401 the left half is 200 columns and the right half 201.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 180, 30));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(240, 220, 20));
    return image;
}

// One data set named frTbCode with a single row whose Graphic field holds the picture. The fixed
// preparation time makes [Date] and [Time] expand to 2026-12-13 and 09:08:07 in every test.
ReportData dataWith(const QImage& picture) {
    ReportData data;
    data.dataSets.append(DataSet{QStringLiteral("frTbCode"), {{{QStringLiteral("Graphic"), picture}}}});
    data.preparedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 8, 7));
    return data;
}

ReportObject object(ObjectKind kind, QRectF rect) {
    ReportObject o;
    o.kind = kind;
    o.rect = rect;
    return o;
}

// Sets every field away from its default and puts unknown keys at four levels (template, page
// setup, object and page), so a round trip that drops or resets anything shows up. Fractional
// lengths such as 60.125 and 250.25 are exact in binary, so equality after parsing is exact. The
// second page has no objects and only an unknown key.
ReportTemplate everyKind() {
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.customSize = QSizeF(180.5, 250.25);
    t.page.landscape = true;
    t.page.marginLeft = 7.5;
    t.page.unknown.insert(QStringLiteral("bleed"), 3);
    t.unknown.insert(QStringLiteral("author"), QStringLiteral("누군가"));
    // The height 60.125 occurs only here, which lets the damaged-file test find and replace this
    // object's height text in the serialized bytes.
    ReportObject picture = object(ObjectKind::Picture, {10, 20, 100, 60.125});
    picture.fit = PictureFit::KeepAspect;
    picture.unknown.insert(QStringLiteral("border"), QJsonObject{{"width", 2}});
    ReportObject text = object(ObjectKind::Text, {5, 5, 80, 10});
    text.text = QStringLiteral("제목 [Date] [Page#]/[TotalPages]");
    text.bold = true;
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.color = QColor(10, 20, 30, 128);
    ReportObject rich = object(ObjectKind::RichText, {5, 100, 120, 30});
    rich.text = QStringLiteral("<b>굵게</b> <i>[Time]</i>");
    ReportObject line = object(ObjectKind::Shape, {0, 0, 50, 0});
    line.shape = ShapeKind::Line;
    ReportObject ellipse = object(ObjectKind::Shape, {20, 20, 30, 40});
    ellipse.shape = ShapeKind::Ellipse;
    ellipse.fillColor = QColor(1, 2, 3);
    ReportObject code = object(ObjectKind::Barcode, {100, 100, 40, 40});
    code.symbology = QStringLiteral("Code128");
    code.text = QStringLiteral("ABC-[Page#]");
    t.pages = {ReportPage{{picture, text, rich, line, ellipse, code}, {}},
               ReportPage{{}, QJsonObject{{"note", "second"}}}};
    return t;
}

} // namespace

// Serializing what was parsed must give the first bytes back, so key order and number formatting
// have to be stable.
TEST(ReportTemplate, WriteReadWriteGivesTheSameBytesAndKeepsUnknownKeys) {
    const ReportTemplate original = everyKind();
    const QByteArray first = serializeTemplate(original);
    const ParseResult read = parseTemplate(first);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.report, original);
    EXPECT_EQ(serializeTemplate(read.report), first);
    // The unknown keys must appear in the written bytes, not merely survive inside the parsed
    // structure.
    EXPECT_TRUE(first.contains("\"bleed\"") && first.contains("\"border\"") && first.contains("\"note\""));

    TempAppDir dir;
    // The file name has non-ASCII characters and a space, so saving and loading must handle such
    // paths.
    const QString path = dir.file(QStringLiteral("양식 1.frf"));
    // An empty message from saveTemplate means success.
    ASSERT_TRUE(saveTemplate(original, path).isEmpty());
    const ParseResult loaded = loadTemplate(path);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.report, original);
}

TEST(ReportTemplate, DamagedFilesGiveAMessageAndAnEmptyTemplate) {
    const QByteArray good = serializeTemplate(everyKind());
    QJsonObject root = QJsonDocument::fromJson(good).object();
    // Each case edits a fresh copy of root, so one case's change never leaks into the next.
    const auto edited = [&](auto change) {
        QJsonObject copy = root;
        change(copy);
        return QJsonDocument(copy).toJson();
    };
    const QList<std::pair<const char*, QByteArray>> cases{
        {"not JSON", good.left(good.size() / 2)},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"other JSON", QByteArray(R"({"hello": 1})")},
        {"newer version", edited([](QJsonObject& o) { o["version"] = 99; })},
        {"no pages", edited([](QJsonObject& o) { o.remove("pages"); })},
        {"unknown paper", edited([](QJsonObject& o) {
             o["page"] = QJsonObject{{"paper", "A9999"}};
         })},
        {"bad length", QByteArray(good).replace("\"height\": 60.125", "\"height\": \"sixty\"")},
        {"huge length", QByteArray(good).replace("\"height\": 60.125", "\"height\": 1e300")},
        {"unknown kind", QByteArray(good)
                             .replace("\"type\": \"ellipse\"", "\"type\": \"hologram\"")
                             .replace("\"type\": \"picture\"", "\"type\": \"hologram\"")},
    };
    for (const auto& [name, bytes] : cases) {
        const ParseResult r = parseTemplate(bytes);
        EXPECT_FALSE(r.ok()) << name;
        // Every refusal message starts with the same prefix, and no partly read template is
        // returned: the report must equal a default-constructed one.
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("앗!"))) << name;
        EXPECT_EQ(r.report, ReportTemplate{}) << name;
    }

    TempAppDir dir;
    // A missing file is not an error: loading gives ok with an empty template.
    const ParseResult missing = loadTemplate(dir.file(QStringLiteral("없는 양식.frf")));
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(missing.report, ReportTemplate{});
}

TEST(ReportExpressions, NamesAreReplacedAndUnknownOnesStay) {
    ReportData data = dataWith(quadrants());
    data.dataSets.first().rows.first().insert(QStringLiteral("Title"), QStringLiteral("<캡쳐>"));
    data.variables.insert(QStringLiteral("PageName"), QStringLiteral("이미지 3"));
    // Page 2 of 5, so [Page#] and [TotalPages] expand to different numbers.
    const PageContext page{2, 5, 0};
    // Names are matched without regard to case or surrounding spaces, data set fields may be
    // quoted. A field holding a picture, an unknown name, a lone bracket or brackets in the wrong
    // order are all left exactly as written.
    const QList<std::pair<QString, QString>> cases{
        {"[Date] [Time]", "2026-12-13 09:08:07"},
        {"[Page#]/[TotalPages]", "2/5"},
        {"[ page# ]", "2"},
        {"[PageName]", "이미지 3"},
        {"[frTbCode.Title]", "<캡쳐>"},
        {"[frTbCode.\"title\"]", "<캡쳐>"},
        {"[frTbCode.Graphic]", "[frTbCode.Graphic]"},
        {"[Nope] [", "[Nope] ["},
        {"a]b[", "a]b["},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(expandExpressions(in, data, page), out) << in.toStdString();
    // With the fourth argument true the expanded value is HTML-escaped, so the angle brackets in
    // the field become entities.
    EXPECT_EQ(expandExpressions("[frTbCode.Title]", data, page, true), "&lt;캡쳐&gt;");
}

TEST(ReportLayout, PictureFitModes) {
    const QRectF frame(10, 10, 100, 100);
    // 192 x 96 pixels at 96 dpi give 50.8 x 25.4 mm.
    const QSize wide(192, 96); // 50.8 x 25.4 mm at 96 dpi
    EXPECT_EQ(pictureTarget(wide, frame, PictureFit::Stretch), frame);
    // Fit scales the 2:1 picture to the frame's width, 100 x 50, and centres it: y = 10 + (100 -
    // 50) / 2 = 35.
    EXPECT_EQ(pictureTarget(wide, frame, PictureFit::Fit), QRectF(10, 35, 100, 50));
    // KeepAspect keeps the natural size, 50.8 mm wide, while it fits, centred in the frame.
    const QRectF natural = pictureTarget(wide, frame, PictureFit::KeepAspect);
    EXPECT_NEAR(natural.width(), 50.8, 1e-9);
    EXPECT_EQ(natural.center(), frame.center());
    // At 1920 x 960 the natural width is 508 mm, too large for the frame, so KeepAspect shrinks it
    // to the same result as Fit.
    EXPECT_EQ(pictureTarget(QSize(1920, 960), frame, PictureFit::KeepAspect), QRectF(10, 35, 100, 50));
    // Centre keeps the natural 508 mm width even though it spills far past the 100 mm frame.
    const QRectF centred = pictureTarget(QSize(1920, 960), frame, PictureFit::Centre);
    EXPECT_NEAR(centred.width(), 508, 1e-9);
    EXPECT_EQ(centred.center(), frame.center());
    // An empty source size yields a null rectangle.
    EXPECT_TRUE(pictureTarget(QSize(), frame, PictureFit::Fit).isNull());
}

TEST(ReportBarcode, UnknownSymbologyOrBadDataFailsWithAReason) {
    struct Refused {
        const char* symbology;
        QString data;
        const char* reason; // part of the reason
    };
    // Each refused case is matched by part of its message: an unknown symbology, empty data,
    // characters the symbology does not accept and data too long for it.
    const Refused refused[] = {
        {"Hologram", "x", "바코드 종류 'Hologram'을(를) 알 수 없습니다"},
        {"QR", QString(), "바코드 데이터가 비어 있습니다"},
        {"EAN13", "not digits", "Invalid character in data"},
        {"EAN13", "12345678901234", "too long"},
    };
    for (const Refused& r : refused) {
        // The third argument is true throughout, and a successful Code128 drawing then carries
        // exactly one text item holding the data.
        const BarcodeDrawing code = encodeBarcode(QString::fromLatin1(r.symbology), r.data, true);
        EXPECT_FALSE(code.ok()) << r.symbology;
        EXPECT_TRUE(code.error.contains(QString::fromUtf8(r.reason)))
            << r.symbology << ": " << code.error.toStdString();
        // A refused code has no bars.
        EXPECT_TRUE(code.bars.isEmpty());
    }
    const BarcodeDrawing code = encodeBarcode(QStringLiteral("Code128"), QStringLiteral("PIXORA"), true);
    ASSERT_TRUE(code.ok());
    EXPECT_GT(code.bars.size(), 10);
    ASSERT_EQ(code.texts.size(), 1);
    EXPECT_EQ(code.texts.first().text, QStringLiteral("PIXORA"));
    // A failed code still paints (a crossed frame) instead of nothing or a crash.
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The crossed frame's diagonals meet at the middle of the 40 x 40 rectangle, at pixel (25,
    // 25), so that pixel cannot stay white.
    paintBarcode(p, QRectF(5, 5, 40, 40), encodeBarcode("EAN13", "x", true), Qt::black);
    p.end();
    EXPECT_NE(image.pixel(25, 25), QColor(Qt::white).rgb());
}

// A bar code that cannot be encoded carries the encoder's reason on the object itself, so the printed
// page (here its PDF text) says what is wrong.
TEST(ReportPrint, ABarcodeThatCannotBeEncodedShowsTheReasonOnThePage) {
    ReportTemplate t;
    ReportObject code = object(ObjectKind::Barcode, {20, 20, 80, 40});
    code.symbology = QStringLiteral("EAN13");
    code.text = QStringLiteral("not digits");
    t.pages.first().objects = {code};
    TempAppDir dir;
    const QString pdf = dir.file(QStringLiteral("code.pdf"));
    ASSERT_EQ(exportPdf(PreparedReport(t, dataWith(quadrants())), pdf), QString());
    // The reason is taken from the encoder itself, so the test follows whatever message it gives.
    const QString reason = encodeBarcode(QStringLiteral("EAN13"), QStringLiteral("not digits"), true).error;
    // simplified() collapses the line breaks and repeated spaces that text extraction may put
    // between words.
    QString layer = pdfText(pdf).simplified();
    EXPECT_TRUE(layer.contains(QStringLiteral("바코드 오류"))) << layer.toStdString();
    // Only the first three space-separated words of the reason are sought, since a long reason may
    // be wrapped or cut inside the object.
    const QString firstWords = reason.section(QLatin1Char(' '), 0, 2);
    EXPECT_TRUE(layer.contains(firstWords)) << layer.toStdString() << " lacks " << firstWords.toStdString();
}

// A print run to PDF: the picture lands at the template's place and size, the text's expressions are
// filled in, and the QR code decodes back to its expanded data.
TEST(ReportPrint, PdfPageHoldsPictureTextAndReadableQrCode) {
    ReportTemplate t;
    t.page.landscape = true; // A4 landscape: 297 x 210 mm
    ReportObject picture = object(ObjectKind::Picture, {30, 40, 100, 60});
    picture.fit = PictureFit::Stretch;
    ReportObject text = object(ObjectKind::Text, {30, 120, 200, 12});
    text.text = QStringLiteral("PAGE [Page#] OF [TotalPages] ON [Date]");
    text.fontFamily = QStringLiteral("DejaVu Sans");
    ReportObject qr = object(ObjectKind::Barcode, {200, 30, 60, 60});
    qr.symbology = QStringLiteral("QR");
    qr.text = QStringLiteral("PIXORA [Date] p[Page#]");
    ReportObject frame = object(ObjectKind::Shape, {20, 150, 50, 30});
    frame.fillColor = QColor(0, 0, 0);
    t.pages.first().objects = {picture, text, qr, frame};

    TempAppDir dir;
    const QString pdf = dir.file(QStringLiteral("인쇄 결과.pdf"));
    const PreparedReport report(t, dataWith(quadrants()));
    ASSERT_EQ(exportPdf(report, pdf), QString());
    EXPECT_EQ(pdfPageCount(pdf), 1);

    constexpr int Dpi = 100;
    const QImage page = renderPdfPage(pdf, 1, Dpi);
    ASSERT_FALSE(page.isNull());
    // Millimetres to pixels at 100 dpi: px(297) = round(1169.29) = 1169.
    const auto px = [](double mm) { return int(std::lround(mm * Dpi / 25.4)); };
    EXPECT_NEAR(page.width(), px(297), 1);
    EXPECT_NEAR(page.height(), px(210), 1);
    const auto at = [&](double xMm, double yMm) { return page.pixel(px(xMm), px(yMm)); };
    // Quadrant centres, and points just inside and just outside the picture's frame.
    EXPECT_TRUE(near(at(55, 55), qRgb(220, 30, 30)));
    EXPECT_TRUE(near(at(105, 55), qRgb(30, 180, 30)));
    EXPECT_TRUE(near(at(55, 85), qRgb(30, 30, 220)));
    EXPECT_TRUE(near(at(105, 85), qRgb(240, 220, 20)));
    EXPECT_TRUE(near(at(31, 41), qRgb(220, 30, 30)));
    EXPECT_TRUE(near(at(129, 99), qRgb(240, 220, 20)));
    EXPECT_TRUE(near(at(28.5, 55), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(at(131.5, 85), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(at(105, 38.5), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(at(55, 101.5), qRgb(255, 255, 255)));
    // (45, 165) lies inside the black-filled shape spanning 20 to 70 mm across and 150 to 180 mm
    // down.
    EXPECT_TRUE(near(at(45, 165), qRgb(0, 0, 0)));

    // The report has one page, so both page expressions expand to 1.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("PAGE 1 OF 1 ON 2026-12-13")))
        << pdfText(pdf).toStdString();

    const QString png = dir.file(QStringLiteral("page.png"));
    // The QR code is decoded from a 200 dpi rendering, finer than the 100 dpi used for the pixel
    // checks.
    ASSERT_TRUE(renderPdfPage(pdf, 1, 200).save(png));
    const QByteArray decoded = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    // zbarimg prints each symbol as its type, a colon and the data, which must be the expanded
    // expression.
    EXPECT_EQ(decoded.trimmed(), QByteArray("QR-Code:PIXORA 2026-12-13 p1"));
}

// Text in the Korean fonts keeps real spaces in the PDF's text layer, so the PDF can be searched and
// copied from (those fonts map control characters onto the space glyph).
TEST(ReportPrint, PdfTextLayerKeepsSpacesInKoreanFonts) {
    TempAppDir dir;
    // The same PDF path is overwritten for each family.
    for (const char* family : {"NanumGothic", "NanumMyeongjo", "굴림", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        ReportTemplate t;
        ReportObject text = object(ObjectKind::Text, {20, 20, 170, 12});
        text.text = QStringLiteral("캡쳐 이미지 인쇄 ABC def 123");
        text.fontFamily = QString::fromUtf8(family);
        t.pages.first().objects = {text};
        const QString pdf = dir.file(QStringLiteral("spaces.pdf"));
        ASSERT_EQ(exportPdf(PreparedReport(t, dataWith(quadrants())), pdf), QString());
        const QString layer = pdfText(pdf);
        EXPECT_TRUE(layer.contains(QStringLiteral("캡쳐 이미지 인쇄 ABC def 123"))) << layer.toStdString();
        // No control character with code 1 may reach the text layer in place of a space.
        EXPECT_FALSE(layer.contains(QChar(1)));
    }
}

// Largest channel difference of two pictures of one size, and the mean over all channels.
struct PictureDifference {
    int largest = 0;
    QPoint where; // of the largest
    double mean = 0;
};
// Both pictures must be the same size, since b is read at a's coordinates. Red, green and blue are
// compared, alpha is not, and the first pixel with the largest difference is kept.
PictureDifference difference(const QImage& a, const QImage& b) {
    PictureDifference d;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int delta : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                if (std::abs(delta) > d.largest) {
                    d.largest = std::abs(delta);
                    d.where = QPoint(x, y);
                }
                sum += std::abs(delta);
            }
        }
    // The mean divides by three channels per pixel.
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

// Every page is compared whole: with the page as the renderer paints it (exact for PNG and BMP, at a
// JPEG's tolerance otherwise), and with a reference composed here without the renderer: the picture's
// quadrant colours everywhere but a band of a few pixels along the quadrant borders that smoothing blurs
// (the picture is stretched 1.03 times across and 2.4 times down).
// Linear codes printed through the PDF path decode back to their data with zbarimg, as the QR code
// above does: Code 128 with the expanded expression, EAN-13 with its check digit added.
TEST(ReportPrint, LinearCodesDecodeBackToTheirData) {
    ReportTemplate t;
    ReportObject code128 = object(ObjectKind::Barcode, {20, 20, 120, 30});
    code128.symbology = QStringLiteral("Code128");
    code128.text = QStringLiteral("PIXORA-[Page#]/[TotalPages]");
    ReportObject ean = object(ObjectKind::Barcode, {20, 80, 80, 40});
    ean.symbology = QStringLiteral("EAN13");
    // Twelve digits are given, so the encoder appends the check digit, which zbarimg reports as
    // the thirteenth digit.
    ean.text = QStringLiteral("590123412345");
    t.pages.first().objects = {code128, ean};

    TempAppDir dir;
    const QString pdf = dir.file(QStringLiteral("codes.pdf"));
    ASSERT_EQ(exportPdf(PreparedReport(t, dataWith(quadrants())), pdf), QString());
    const QString png = dir.file(QStringLiteral("codes.png"));
    ASSERT_TRUE(renderPdfPage(pdf, 1, 200).save(png));
    const QByteArray decoded = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    QList<QByteArray> lines = decoded.trimmed().split('\n');
    // The decoder's order of symbols is not relied on, so the lines are sorted before comparing.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, QList<QByteArray>({"CODE-128:PIXORA-1/1", "EAN-13:5901234123457"}))
        << decoded.toStdString();
}

TEST(ReportExport, PicturePagesOneFileEachMatchTheRenderedPagesWhole) {
    ReportTemplate t;
    ReportObject picture = object(ObjectKind::Picture, {0, 0, 210, 297});
    picture.fit = PictureFit::Stretch;
    // The second page is blank and must render pure white.
    t.pages = {ReportPage{{picture}, {}}, ReportPage{}};
    const PreparedReport report(t, dataWith(quadrants()));
    ASSERT_EQ(report.pageCount(), 2);

    // A4 at 50 dpi: 210 mm are 413.39 and 297 mm are 584.65 pixels, rounded to 413 x 585.
    const QSize pageSize(413, 585); // A4 at 50 dots per inch
    QImage reference(pageSize, QImage::Format_RGB32);
    QImage blurred(pageSize, QImage::Format_RGB32); // where the reference does not say
    for (int y = 0; y < pageSize.height(); ++y)
        for (int x = 0; x < pageSize.width(); ++x) {
            // x * 2 >= width puts the right half from column 207 on, matching a quadrant boundary
            // at 206.5 pixels.
            const bool right = x * 2 >= pageSize.width(), lower = y * 2 >= pageSize.height();
            reference.setPixel(x, y,
                               right ? (lower ? qRgb(240, 220, 20) : qRgb(30, 180, 30))
                                     : (lower ? qRgb(30, 30, 220) : qRgb(220, 30, 30)));
            // The mask covers 3 pixels either side of the vertical boundary and 4 either side of
            // the horizontal one, wider because the picture is stretched more down than across,
            // plus the last row.
            const bool border =
                std::abs(x - pageSize.width() / 2) <= 3 || std::abs(y - pageSize.height() / 2) <= 4 ||
                y == pageSize.height() - 1; // 297 mm are 584.6 pixels: the last row is part white
            // The mask value 1 is read back through the low bit of the stored pixel.
            blurred.setPixel(x, y, border ? 1 : 0);
        }
    for (int i = 0; i < 2; ++i) {
        const QImage rendered = report.pageImage(i, 50).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(rendered.size(), pageSize);
        if (i == 0) {
            // Masked pixels take the reference's own value, so they never count in the comparison.
            QImage masked = rendered;
            for (int y = 0; y < pageSize.height(); ++y)
                for (int x = 0; x < pageSize.width(); ++x)
                    if (blurred.pixel(x, y) & 1) masked.setPixel(x, y, reference.pixel(x, y));
            const PictureDifference d = difference(masked, reference);
            // A difference of 1 is allowed for rounding while smoothing.
            EXPECT_LE(d.largest, 1) << d.where.x() << "," << d.where.y();
        } else {
            QImage white(pageSize, QImage::Format_RGB32);
            white.fill(Qt::white);
            EXPECT_EQ(difference(rendered, white).largest, 0);
        }
    }

    TempAppDir dir;
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        const QString suffix = QString::fromLatin1(format).toLower();
        const QString path = dir.file(QStringLiteral("쪽.%1").arg(suffix));
        // Several pages get the page number after an underscore before the extension.
        ASSERT_EQ(exportImageNames(report, path),
                  QStringList({dir.file("쪽_1." + suffix), dir.file("쪽_2." + suffix)}));
        ASSERT_EQ(exportImages(report, path, format, 50), QString()) << format;
        for (int i = 0; i < 2; ++i) {
            const QImage written = QImage(dir.file(QStringLiteral("쪽_%1.%2").arg(i + 1).arg(suffix)))
                                       .convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(written.size(), pageSize) << format << i;
            const PictureDifference d =
                difference(written, report.pageImage(i, 50).convertToFormat(QImage::Format_RGB32));
            // JPEG is lossy: the mean must stay small, while single pixels near the sharp colour
            // edges may differ by up to 128.
            if (qstrcmp(format, "JPEG") == 0) {
                EXPECT_LE(d.mean, 2.0) << format << i;
                EXPECT_LE(d.largest, 128) << format << i; // ringing at the quadrant borders
            } else {
                EXPECT_EQ(d.largest, 0) << format << i;
            }
        }
    }
    // One page is written under the chosen name itself.
    const PreparedReport single(ReportTemplate{}, dataWith(quadrants()));
    EXPECT_EQ(exportImageNames(single, dir.file("한쪽.png")), QStringList{dir.file("한쪽.png")});
}
