/*
 * Reads, writes, checks and prints the numbered usage texts, which are stored in code page 949.
 * Reading turns every line end into LF and drops one final newline. Writing turns them back into
 * CR LF and appends one more, so a read followed by a write gives the same bytes for CR LF files.
 * Printing first splits each indented line into pieces that fit the page width, then groups the
 * pieces into pages by line height, and finally draws them page by page.
 */
#include "web/UsageText.h"

#include "core/AppPaths.h"
#include "core/OutsideFile.h"
#include "platform/Cp949.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace web {

QString usageTextFile(int number) {
    if (number < 1 || number > 5) return {};
    // The number is padded to two digits, so number 3 gives "Sayong03.txt" under the application
    // path.
    return core::AppPaths::path(QStringLiteral("Sayong%1.txt").arg(number, 2, 10, QLatin1Char('0')));
}

UsageTextRead readUsageText(const QString& path) {
    constexpr qint64 SizeLimit = 8 * 1024 * 1024;
    const core::OutsideFile file = core::OutsideFile::read(path, SizeLimit);
    // Missing is tested before ok, so an absent file gets its own message instead of the general
    // read failure with a reason.
    if (file.missing())
        return {std::nullopt, QStringLiteral("앗! 사용설명서 파일이 없습니다..!\n%1").arg(path)};
    if (!file.ok())
        return {std::nullopt,
                QStringLiteral("앗! 사용설명서 파일을 읽을 수 없습니다..!\n%1\n%2").arg(path, file.reason)};
    QString text = platform::cp949::decode(file.bytes);
    // CR LF is replaced before a lone CR; in the other order "\r\n" would become "\n\n" and double
    // every line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing newline is removed, so "a\n\n" keeps an empty last line; usageTextBytes
    // adds the removed one back.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return {text, {}};
}

QByteArray usageTextBytes(const QString& text) {
    // Empty text gives no bytes at all rather than a lone CR LF.
    if (text.isEmpty()) return {};
    QString lines = text;
    // Existing CR LF pairs are collapsed first so the next step does not turn them into CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return platform::cp949::encode(lines + QStringLiteral("\r\n"));
}

QString unmappableCharacters(const QString& text) {
    QString bad;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) continue;
        const QString one = QString::fromUcs4(&c, 1);
        // Each bad character is listed once, in the order it first appears.
        if (bad.contains(one)) continue;
        // A character counts as unmappable when encoding and decoding it does not give it back.
        if (platform::cp949::decode(platform::cp949::encode(one)) != one) bad += one;
    }
    return bad;
}

QList<QStringList> layoutPrintedLines(const QStringList& lines,
                                      const std::function<double(const QString&)>& advance, double pageWidth,
                                      double lineHeight, double pageHeight) {
    // Linear in the length of a line: each character is measured once on its own, and a piece is
    // measured whole only to step back where shaping made it wider than the sum of its characters.
    const auto stepAt = [](const QString& text, qsizetype at) -> qsizetype {
        // A high surrogate followed by another unit is measured with it as one character; a lone
        // one at the end steps by one.
        return text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    };
    QStringList printed;
    for (const QString& line : lines) {
        const QString full = PrintIndent + line;
        qsizetype start = 0;
        while (start < full.size()) {
            double used = 0;
            qsizetype end = start;
            while (end < full.size()) {
                const qsizetype step = stepAt(full, end);
                const double width = advance(full.mid(end, step));
                // The first character of a piece is always taken, even when wider than the page,
                // so start always advances. With widths of 40 and pageWidth 100: 40, 80, then 120
                // > 100 breaks, giving two characters.
                if (end > start && used + width > pageWidth) break;
                used += width;
                end += step;
            }
            // A piece holds at least one character (a surrogate pair stays whole).
            while (end - start > stepAt(full, start) && advance(full.mid(start, end - start)) > pageWidth)
                end -= full.at(end - 1).isLowSurrogate() && end - 2 > start ? 2 : 1;
            printed << full.mid(start, end - start);
            start = end;
        }
    }
    // At least one line per page, even when a line is taller than the page; 700 / 15 gives 46
    // lines.
    const int perPage = std::max(1, int(pageHeight / lineHeight));
    QList<QStringList> pages;
    for (qsizetype i = 0; i < printed.size(); i += perPage)
        pages << printed.mid(i, perPage);
    return pages;
}

QString printUsageText(QPrinter& printer, const QStringList& lines, QFont font) {
    font.setPointSize(10);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("앗! 인쇄를 시작할 수 없습니다..!");
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF page(QPointF(0, 0), area.size()); // the painter's origin is the printable area's corner
    const auto advance = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    const QList<QStringList> pages =
        layoutPrintedLines(lines, advance, page.width(), metrics.lineSpacing(), page.height());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // A new page is started before every page except the first; if that fails, the painter is
        // ended before returning the error.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("앗! 인쇄 중 오류가 발생했습니다..!");
        }
        // The first baseline sits one ascent down so the top of the first line meets the top of
        // the printable area.
        double y = metrics.ascent();
        for (const QString& line : pages[p]) {
            painter.drawText(QPointF(0, y), line);
            y += metrics.lineSpacing();
        }
    }
    // Both a failed end and a printer left in its error state are reported as an unfinished print.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("앗! 인쇄를 마치지 못했습니다..!");
    return {};
}

} // namespace web
