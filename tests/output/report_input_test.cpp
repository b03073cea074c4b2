// Templates from outside: values of the wrong type and versions of a wrong form are refused with their
// own messages; rich text reads no file but pictures inside AppDir, and its nesting and length are
// limited; variables are named without regard to case.
#include "SpecialFiles.h"
#include "TempAppDir.h"
#include "output/report/ReportRenderer.h"
#include "output/report/ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

using namespace output::report;

namespace {

// Builds a minimal template that parses: the format tag, version 1, an A4 page and one page with
// no objects. Each key in `changes` replaces the top-level key of that name, so a case alters
// exactly one part and everything else stays valid.
QByteArray templateWith(const QJsonObject& changes) {
    QJsonObject root{{"format", "Pixora report template"},
                     {"version", 1},
                     {"page", QJsonObject{{"paper", "A4"}}},
                     {"pages", QJsonArray{QJsonObject{{"objects", QJsonArray{}}}}}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        root.insert(it.key(), it.value());
    return QJsonDocument(root).toJson();
}

// Wraps `object` as the only object of the only page, in the shape expected under "pages".
QJsonArray oneObject(const QJsonObject& object) {
    return QJsonArray{QJsonObject{{"objects", QJsonArray{object}}}};
}

TEST(TemplateValues, WrongTypesAndVersionFormsAreRefusedEachWithItsMessage) {
    const QJsonObject text{{"type", "text"}, {"x", 1}, {"y", 1}, {"width", 10}, {"height", 5}};
    struct Case {
        const char* what;
        QJsonObject changes;
        const char* message; // part of the message
    };
    // Each case breaks one value. The message names the key, or for the version quotes the value
    // in its JSON form, so a text "1" shows with its quotes and a null shows as null.
    const Case cases[] = {
        {"objects is a number", {{"pages", QJsonArray{QJsonObject{{"objects", 5}}}}}, "'objects' 값이 목록"},
        {"page is a text", {{"page", "A3"}}, "'page' 값이 항목 묶음"},
        {"page is a list", {{"page", QJsonArray{}}}, "'page' 값이 항목 묶음"},
        {"type is a number",
         {{"pages", oneObject(QJsonObject{{"type", 5}, {"x", 1}})}},
         "'type' 값이 글자가 아닙니다"},
        {"colour is a number",
         {{"pages", oneObject([&] {
               QJsonObject o = text;
               o.insert("color", 255);
               return o;
           }())}},
         "'color' 값이 글자가 아닙니다"},
        {"alignment is a flag",
         {{"pages", oneObject([&] {
               QJsonObject o = text;
               o.insert("halign", true);
               return o;
           }())}},
         "'halign' 값이 글자가 아닙니다"},
        {"version is a text", {{"version", "1"}}, "버전 표시 '\"1\"'이(가) 올바르지 않습니다"},
        {"version is a fraction", {{"version", 1.5}}, "버전 표시 '1.5'이(가) 올바르지 않습니다"},
        {"version is zero", {{"version", 0}}, "버전 표시 '0'이(가) 올바르지 않습니다"},
        {"version is null", {{"version", QJsonValue::Null}}, "버전 표시 'null'이(가) 올바르지 않습니다"},
    };
    for (const Case& c : cases) {
        const ParseResult read = parseTemplate(templateWith(c.changes));
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << read.error.toStdString();
        // A refused template comes back as an empty ReportTemplate, never as a partly filled one.
        EXPECT_EQ(read.report, ReportTemplate{}) << c.what;
    }
    // A template with no version at all gets a message of its own, distinct from the one for a
    // version of the wrong form.
    QJsonObject noVersion = QJsonDocument::fromJson(templateWith({})).object();
    noVersion.remove("version");
    EXPECT_TRUE(parseTemplate(QJsonDocument(noVersion).toJson()).error.contains("버전 표시가 없습니다"));
    // The unchanged base parses, which shows that each case above fails only through its own
    // change.
    EXPECT_TRUE(parseTemplate(templateWith({})).ok());
}

TEST(TemplateValues, VariablesAreNamedWithoutRegardToCase) {
    ReportData data;
    data.variables.insert(QStringLiteral("PageName"), QStringLiteral("<첫 쪽>"));
    const PageContext page;
    // The key stored as "PageName" matches in any letter case. "[Page Name]" has a space, so it
    // matches nothing and is left as written.
    EXPECT_EQ(expandExpressions("[pagename] [PAGENAME] [PageName] [Page Name]", data, page),
              "<첫 쪽> <첫 쪽> <첫 쪽> [Page Name]");
    // With the last argument true the substituted value is HTML-escaped, so its angle brackets
    // become &lt; and &gt;.
    EXPECT_EQ(expandExpressions("[PAGENAME]", data, page, true), "&lt;첫 쪽&gt;");
}

// A red picture named by the rich text, painted at 10 pixels per millimetre.
QImage paintRich(const QString& html, const QRectF& frame = QRectF(0, 0, 40, 40)) {
    ReportObject rich;
    rich.kind = ObjectKind::RichText;
    rich.rect = frame;
    rich.text = html;
    // The image is the frame size at 10 pixels per millimetre plus a 10 pixel margin. For the
    // default 40 by 40 frame that is 410 by 410 pixels.
    QImage page(int(frame.right() * 10) + 10, int(frame.bottom() * 10) + 10, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(10, 10);
    paintObject(painter, rich, ReportData{}, PageContext{});
    return page;
}

// Counts only exact pure red. Format_RGB32 pixels carry full alpha, as qRgb does, so the
// comparison can match.
int redPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

TEST(RichText, ReadsOnlyPicturesTheTemplateNamesInsideAppDir) {
    TempAppDir appDir;
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(appDir.file("그림")));
    ASSERT_TRUE(red.save(appDir.file("그림/logo.png")));
    QTemporaryDir outside;
    ASSERT_TRUE(red.save(outside.filePath("outside.png")));
    ASSERT_TRUE(special::make(appDir.file("fifo.png"), special::Kind::Fifo));
    ASSERT_TRUE(QFile::link(outside.filePath("outside.png"), appDir.file("link.png")));

    // The picture inside AppDir does load and paint red, so the zero counts below show a refusal
    // and not a painter that draws nothing.
    EXPECT_GT(redPixels(paintRich(R"(<img src="그림/logo.png" width=300 height=300>)")), 1000);
    const special::Watchdog watchdog("painting rich text that names special files", 30);
    // Each entry points outside AppDir or at something that is not a regular file inside it. They
    // are an absolute path, a file URL, a relative path climbing out (mid(1) drops the path's
    // leading slash so it follows "../../"), a link inside AppDir to the outside file, device
    // files, the FIFO, a table background, a stylesheet link and an HTTP address on port 1.
    const QString refused[] = {
        QStringLiteral(R"(<img src="%1" width=300 height=300>)").arg(outside.filePath("outside.png")),
        QStringLiteral(R"(<img src="file://%1" width=300 height=300>)").arg(outside.filePath("outside.png")),
        QStringLiteral(R"(<img src="../../%1" width=300 height=300>)")
            .arg(outside.filePath("outside.png").mid(1)),
        QStringLiteral(R"(<img src="link.png" width=300 height=300>)"),
        QStringLiteral(R"(<img src="/dev/zero"><img src="/etc/passwd" width=100 height=100>)"),
        QStringLiteral(R"(<img src="fifo.png" width=300 height=300>)"),
        QStringLiteral(R"(<table background="%1" width=300 height=300><tr><td>x</td></tr></table>)")
            .arg(outside.filePath("outside.png")),
        QStringLiteral(R"(<link rel="stylesheet" href="fifo.png"><p>text</p>)"),
        QStringLiteral(R"(<img src="http://127.0.0.1:1/x.png" width=300 height=300>)"),
    };
    for (const QString& html : refused)
        EXPECT_EQ(redPixels(paintRich(html)), 0) << html.toStdString();
}

// Opens `depth` tables, each inside the cell of the one before, then closes them in reverse, so
// the text sits `depth` levels deep.
QString nestedTables(int depth) {
    QString html;
    for (int i = 0; i < depth; ++i)
        html += "<table border=1><tr><td>";
    html += "깊은 곳";
    for (int i = 0; i < depth; ++i)
        html += "</td></tr></table>";
    return html;
}

TEST(RichText, NestingAndLengthAreLimitedWhenLoadingAndWhenPainting) {
    const QJsonObject deep{{"type", "richtext"}, {"x", 1},       {"y", 1},
                           {"width", 100},       {"height", 50}, {"text", nestedTables(40)}};
    // 40 levels is past the table depth limit, so loading refuses the template.
    const ParseResult read = parseTemplate(templateWith({{"pages", oneObject(deep)}}));
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.error.contains("표가 너무 깊이 겹쳐")) << read.error.toStdString();
    QJsonObject shallow = deep;
    // Exactly RichTextMaxTableDepth levels still loads, so the limit is inclusive. Below, a text
    // one character longer than RichTextMaxLength is refused.
    shallow.insert("text", nestedTables(RichTextMaxTableDepth));
    EXPECT_TRUE(parseTemplate(templateWith({{"pages", oneObject(shallow)}})).ok());
    QJsonObject long_ = deep;
    long_.insert("text", QString(RichTextMaxLength + 1, QLatin1Char('x')));
    EXPECT_TRUE(parseTemplate(templateWith({{"pages", oneObject(long_)}})).error.contains("너무 깁니다"));

    // Painted anyway (a template made in code, or a text grown through its expressions): the crossed
    // frame of a refused object instead of minutes of layout.
    const special::Watchdog watchdog("painting 40 nested tables", 60);
    const QImage page = paintRich(nestedTables(40));
    // The 40 mm frame spans 0 to 400 pixels at 10 pixels per millimetre, so (200, 200) is its
    // centre.
    EXPECT_EQ(page.pixel(200, 200), qRgb(255, 0, 0)); // on the frame's diagonal
}

} // namespace
