/*
 * Tests the usage-text feature from three sides: layoutPrintedLines splitting lines into indented,
 * wrapped pages under a given width measure; printUsageText writing a PDF whose page count, text
 * and ink positions match that layout; and the TSqBook viewer loading and saving Sayong files in
 * code page 949 with CRLF line ends. A last test reads the shipped texts and requires that they
 * decode and re-encode to the same bytes. UsageTextNumber is shared state: the viewer tests set it
 * before saving and read it after showUsageText.
 */
#include "ReportTestSupport.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "platform/Cp949.h"
#include "web/TSqBook.h"
#include "web/UsageText.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace web;

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open marks the test
// failed while the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file gives an empty array, which the shipped-text check rejects through
// isEmpty.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every character one unit wide: a page 20 units wide and 3 lines high.
TEST(UsageTextLayout, IndentWrapAndPageBreak) {
    // Every string measures as its length, so width 20 holds 20 characters, and line height 1 on a
    // page 3.5 high fits three lines per page.
    const auto advance = [](const QString& s) { return double(s.size()); };
    const QString indent(11, QLatin1Char(' '));
    struct Case {
        QStringList lines;
        QList<QStringList> pages;
    };
    // Worked case: the 36-character line fills its first printed line with 11 spaces and 9
    // characters, then 20 unindented characters, then the last 7. Continuations start at the
    // margin. Four one-letter lines fill a page of three and push "d" onto a second page. No lines
    // give no pages, but an empty line still prints its indent.
    const QList<Case> cases{
        {{}, {}},
        {{"abc"}, {{indent + "abc"}}},
        {{""}, {{indent}}},
        {{"123456789"}, {{indent + "123456789"}}},
        {{"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
         {{indent + "123456789", "0ABCDEFGHIJKLMNOPQRS", "TUVWXYZ"}}},
        {{"a", "b", "c", "d"}, {{indent + "a", indent + "b", indent + "c"}, {indent + "d"}}},
        {{"1234567890X", "z"}, {{indent + "123456789", "0X", indent + "z"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutPrintedLines(c.lines, advance, 20, 1, 3.5), c.pages)
            << c.lines.join('|').toStdString();
}

// An 80 KB line took time in the square of its length; the work must grow with the line, not its
// square. Counted in characters measured, which is what the time goes into.
TEST(UsageTextLayout, ALongLineIsMeasuredInLinearWork) {
    // Every character handed to the width function is counted, so the total stands for the
    // layout's work.
    qint64 measured = 0;
    const auto advance = [&measured](const QString& s) {
        measured += s.size();
        return double(s.size()) * 1.5;
    };
    // Two lengths ten times apart must both stay under three measured characters per input
    // character; work that grew with the square would blow far past that bound on the longer one.
    for (const qsizetype length : {qsizetype(8000), qsizetype(80000)}) {
        measured = 0;
        const QList<QStringList> pages =
            layoutPrintedLines({QString(length, QLatin1Char('x'))}, advance, 150, 1, 60);
        qsizetype printedCharacters = 0;
        for (const QStringList& page : pages)
            for (const QString& line : page)
                printedCharacters += line.size();
        // Only one indent is added, since this is a single input line, and no character is lost or
        // repeated across the wraps.
        EXPECT_EQ(printedCharacters, length + PrintIndent.size());
        EXPECT_LE(measured, 3 * length) << length;
    }
}

// Printed to PDF: the page count the layout gives, every line eleven spaces in, the long line continued.
TEST(UsageTextPrint, PdfHasIndentedLinesWrappedLineAndSecondPage) {
    TempAppDir dir;
    // A Korean file name checks that the PDF path reaches the printer intact.
    const QString pdf = dir.file(QStringLiteral("사용설명서.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);

    QStringList lines{QStringLiteral("FIRST LINE")};
    lines << QString(400, QLatin1Char('W')) + QStringLiteral("END");
    for (int i = 0; i < 90; ++i)
        lines << QStringLiteral("LINE %1").arg(i);

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // An empty string means success; any other text is the error.
    ASSERT_EQ(printUsageText(printer, lines, font), QString());

    // The expected layout is rebuilt from the same 10-point font measured against the printer and
    // the page's printable rectangle.
    font.setPointSize(10);
    const QFontMetricsF metrics(font, &printer);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QList<QStringList> expected = layoutPrintedLines(
        lines, [&](const QString& s) { return metrics.horizontalAdvance(s); }, area.width(),
        metrics.lineSpacing(), area.height());
    // The 403-character line and 90 short lines need more than one A4 page, so at least two pages
    // must exist before the counts are compared.
    ASSERT_GE(expected.size(), 2);
    EXPECT_EQ(pdfPageCount(pdf), expected.size());
    EXPECT_TRUE(expected[0][1].startsWith(QString(11, ' ') + "WWW"));
    EXPECT_TRUE(expected[0][2].startsWith("WWW")); // the continuation starts at the margin

    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("FIRST LINE")));
    // "WEND" proves that the tail of the long line, after its wraps, reached the PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("WEND")));
    EXPECT_TRUE(text.contains(QStringLiteral("LINE 89")));

    // The first ink of "FIRST LINE" lies eleven character widths right of the printable area's edge;
    // the continued line's ink starts at the edge itself.
    constexpr int Dpi = 150;
    const QImage page = renderPdfPage(pdf, 1, Dpi);
    ASSERT_FALSE(page.isNull());
    // Converts printer device pixels into pixels of the page rendered at 150 dpi.
    const double toPx = double(Dpi) / printer.resolution();
    // Scans columns left to right and returns the first x at which any row in [yFrom, yTo) is
    // darker than mid grey, or -1 when the band has no ink.
    const auto firstInk = [&](double yFrom, double yTo) {
        for (int x = 0; x < page.width(); ++x)
            for (int y = int(yFrom); y < int(yTo); ++y)
                if (qGray(page.pixel(x, y)) < 128) return x;
        return -1;
    };
    const double top = area.top() * toPx;
    const double lineHeight = metrics.lineSpacing() * toPx;
    const double edge = area.left() * toPx;
    const double indent = metrics.horizontalAdvance(PrintIndent) * toPx;
    EXPECT_NEAR(firstInk(top, top + lineHeight), edge + indent, 4);
    // Two line heights down is the first continuation of the W line, which starts at the edge with
    // no indent; 4 pixels allow for glyph side bearings.
    EXPECT_NEAR(firstInk(top + 2 * lineHeight, top + 3 * lineHeight), edge, 4);
}

// Each test gets its own application folder, scripted message answers that record every question
// asked, and a fresh viewer.
struct UsageViewer : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    TSqBook viewer;
};

TEST_F(UsageViewer, SavesInCodePage949WithCrLfAndReloadsTheEdit) {
    const QString path = appDir.file(QStringLiteral("Sayong03.txt"));
    // Loading turns CRLF into plain newlines and drops the final line end.
    writeBytes(path, platform::cp949::encode(QStringLiteral("첫 줄 똠방각하\r\n둘째 줄 ★①\r\n")));
    UsageTextNumber = 3;
    ASSERT_TRUE(viewer.loadUsageText(3));
    EXPECT_EQ(viewer.Memo1->toPlainText(), QStringLiteral("첫 줄 똠방각하\n둘째 줄 ★①"));

    viewer.Memo1->setPlainText(QStringLiteral("고친 줄 똠\n\n셋째 줄"));
    // Saving writes CRLF for each newline and a final CRLF, and asks nothing when every character
    // fits the code page.
    viewer.Button2Click();
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(readBytes(path), platform::cp949::encode(QStringLiteral("고친 줄 똠\r\n\r\n셋째 줄\r\n")));

    viewer.Memo1->setPlainText(QStringLiteral("버려질 편집"));
    // Reloading replaces the unsaved edit with the file, so the shown text proves what the save
    // put on disk.
    ASSERT_TRUE(viewer.loadUsageText(3));
    EXPECT_EQ(viewer.Memo1->toPlainText(), QStringLiteral("고친 줄 똠\n\n셋째 줄"));

    // A character the code page lacks is named before it would turn into '?'.
    viewer.Memo1->setPlainText(QStringLiteral("이모지 😀"));
    // Answering No to the warning about the emoji leaves the file as last saved.
    messages.answer(core::Answer::No);
    viewer.Button2Click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("😀")));
    EXPECT_EQ(readBytes(path), platform::cp949::encode(QStringLiteral("고친 줄 똠\r\n\r\n셋째 줄\r\n")));
}

TEST_F(UsageViewer, MissingFileGivesAMessageAndEmptyFileAnEmptyMemo) {
    viewer.Memo1->setPlainText(QStringLiteral("이전 내용"));
    messages.answer(core::Answer::Ok);
    // The number is recorded even though Sayong02.txt is missing; the message comes and the viewer
    // stays hidden.
    showUsageText(viewer, 2); // returns at once: the viewer does not open
    EXPECT_EQ(UsageTextNumber, 2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.startsWith(QStringLiteral("앗! 사용설명서 파일이 없습니다")));
    EXPECT_FALSE(viewer.isVisible());

    // An empty file loads as an empty memo, unlike a missing one.
    writeBytes(appDir.file(QStringLiteral("Sayong05.txt")), {});
    ASSERT_TRUE(viewer.loadUsageText(5));
    EXPECT_EQ(viewer.Memo1->toPlainText(), QString());

    // Any number other than 1 to 5 writes nothing.
    UsageTextNumber = 9;
    viewer.Button2Click();
    EXPECT_FALSE(QFileInfo::exists(appDir.file(QStringLiteral("Sayong09.txt"))));
}

TEST(UsageTexts, ShippedTextsAreCodePage949WithCrLf) {
    for (int i = 1; i <= 5; ++i) {
        // The number is padded to two digits: 1 reads Sayong01.txt.
        const QByteArray bytes = readBytes(QStringLiteral(PIXORA_SOURCE_DIR "/resources/shipped/Sayong%1.txt")
                                               .arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_FALSE(bytes.isEmpty()) << i;
        // These bytes are U+FFFD in UTF-8, which would mean replacement characters were stored
        // instead of code page 949 text.
        EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD")) << i;
        // Every newline must belong to a CRLF pair.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << i;
        const QString text = platform::cp949::decode(bytes);
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << i;
        // Re-encoding the decoded text must give back the same bytes, so decoding lost nothing.
        EXPECT_EQ(platform::cp949::encode(text), bytes) << i;
    }
}
