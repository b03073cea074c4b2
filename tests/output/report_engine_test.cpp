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
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 180, 30));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(240, 220, 20));
    return image;
}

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

ReportTemplate everyKind() {
    ReportTemplate t;
    t.page.paper = QStringLiteral("Custom");
    t.page.customSize = QSizeF(180.5, 250.25);
    t.page.landscape = true;
    t.page.marginLeft = 7.5;
    t.page.unknown.insert(QStringLiteral("bleed"), 3);
    t.unknown.insert(QStringLiteral("author"), QStringLiteral("누군가"));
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

TEST(ReportTemplate, WriteReadWriteGivesTheSameBytesAndKeepsUnknownKeys) {
    const ReportTemplate original = everyKind();
    const QByteArray first = serializeTemplate(original);
    const ParseResult read = parseTemplate(first);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.report, original);
    EXPECT_EQ(serializeTemplate(read.report), first);
    EXPECT_TRUE(first.contains("\"bleed\"") && first.contains("\"border\"") && first.contains("\"note\""));

    TempAppDir dir;
    const QString path = dir.file(QStringLiteral("양식 1.frf"));
    ASSERT_TRUE(saveTemplate(original, path).isEmpty());
    const ParseResult loaded = loadTemplate(path);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.report, original);
}

TEST(ReportTemplate, DamagedFilesGiveAMessageAndAnEmptyTemplate) {
    const QByteArray good = serializeTemplate(everyKind());
    QJsonObject root = QJsonDocument::fromJson(good).object();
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
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("앗!"))) << name;
        EXPECT_EQ(r.report, ReportTemplate{}) << name;
    }

    TempAppDir dir;
    const ParseResult missing = loadTemplate(dir.file(QStringLiteral("없는 양식.frf")));
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(missing.report, ReportTemplate{});
}

TEST(ReportExpressions, NamesAreReplacedAndUnknownOnesStay) {
    ReportData data = dataWith(quadrants());
    data.dataSets.first().rows.first().insert(QStringLiteral("Title"), QStringLiteral("<캡쳐>"));
    data.variables.insert(QStringLiteral("PageName"), QStringLiteral("이미지 3"));
    const PageContext page{2, 5, 0};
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
    EXPECT_EQ(expandExpressions("[frTbCode.Title]", data, page, true), "&lt;캡쳐&gt;");
}

TEST(ReportLayout, PictureFitModes) {
    const QRectF frame(10, 10, 100, 100);
    const QSize wide(192, 96); // 50.8 x 25.4 mm at 96 dpi
    EXPECT_EQ(pictureTarget(wide, frame, PictureFit::Stretch), frame);
    EXPECT_EQ(pictureTarget(wide, frame, PictureFit::Fit), QRectF(10, 35, 100, 50));
    const QRectF natural = pictureTarget(wide, frame, PictureFit::KeepAspect);
    EXPECT_NEAR(natural.width(), 50.8, 1e-9);
    EXPECT_EQ(natural.center(), frame.center());
    EXPECT_EQ(pictureTarget(QSize(1920, 960), frame, PictureFit::KeepAspect), QRectF(10, 35, 100, 50));
    const QRectF centred = pictureTarget(QSize(1920, 960), frame, PictureFit::Centre);
    EXPECT_NEAR(centred.width(), 508, 1e-9);
    EXPECT_EQ(centred.center(), frame.center());
    EXPECT_TRUE(pictureTarget(QSize(), frame, PictureFit::Fit).isNull());
}

TEST(ReportBarcode, UnknownSymbologyOrBadDataFailsWithAReason) {
    EXPECT_FALSE(encodeBarcode(QStringLiteral("Hologram"), QStringLiteral("x"), true).ok());
    EXPECT_FALSE(encodeBarcode(QStringLiteral("EAN13"), QStringLiteral("not digits"), true).ok());
    EXPECT_FALSE(encodeBarcode(QStringLiteral("QR"), QString(), true).ok());
    const BarcodeDrawing code = encodeBarcode(QStringLiteral("Code128"), QStringLiteral("PIXORA"), true);
    ASSERT_TRUE(code.ok());
    EXPECT_GT(code.bars.size(), 10);
    ASSERT_EQ(code.texts.size(), 1);
    EXPECT_EQ(code.texts.first().text, QStringLiteral("PIXORA"));
    // A failed code still paints (a crossed frame) instead of nothing or a crash.
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintBarcode(p, QRectF(5, 5, 40, 40), encodeBarcode("EAN13", "x", true), Qt::black);
    p.end();
    EXPECT_NE(image.pixel(25, 25), QColor(Qt::white).rgb());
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
    EXPECT_TRUE(near(at(45, 165), qRgb(0, 0, 0)));

    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("PAGE 1 OF 1 ON 2026-12-13")))
        << pdfText(pdf).toStdString();

    const QString png = dir.file(QStringLiteral("page.png"));
    ASSERT_TRUE(renderPdfPage(pdf, 1, 200).save(png));
    const QByteArray decoded = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    EXPECT_EQ(decoded.trimmed(), QByteArray("QR-Code:PIXORA 2026-12-13 p1"));
}

TEST(ReportExport, PicturePagesOneFileEachAndTheSamePixels) {
    ReportTemplate t;
    ReportObject picture = object(ObjectKind::Picture, {0, 0, 210, 297});
    picture.fit = PictureFit::Stretch;
    t.pages = {ReportPage{{picture}, {}}, ReportPage{}};
    const PreparedReport report(t, dataWith(quadrants()));
    ASSERT_EQ(report.pageCount(), 2);
    TempAppDir dir;
    for (const char* format : {"PNG", "BMP", "JPEG"}) {
        const QString path = dir.file(QStringLiteral("쪽.%1").arg(QString::fromLatin1(format).toLower()));
        ASSERT_EQ(exportImages(report, path, format, 50), QString()) << format;
        const QImage first(dir.file(QStringLiteral("쪽_1.%1").arg(QString::fromLatin1(format).toLower())));
        const QImage second(dir.file(QStringLiteral("쪽_2.%1").arg(QString::fromLatin1(format).toLower())));
        ASSERT_FALSE(first.isNull()) << format;
        EXPECT_EQ(first.size(), QSize(413, 585)) << format;
        EXPECT_TRUE(near(first.pixel(100, 150), qRgb(220, 30, 30))) << format;
        EXPECT_TRUE(near(second.pixel(100, 150), qRgb(255, 255, 255))) << format;
    }
}
