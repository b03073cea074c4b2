/*
 * Rewrites a PDF byte buffer in place. repairPdfTextLayer finds each begincmap…endcmap block.
 * repairSections finds the bfchar and bfrange sections inside it and walks them line by line.
 * repairLine turns every four-digit destination code from 0x0001 to 0x001F into 0020. Each edit
 * swaps four bytes for four, so every position the outer loops hold stays valid while the buffer
 * changes.
 */
#include "output/report/PdfTextLayer.h"

namespace output::report {

namespace {

// Rewrites the destinations among the hex tokens of one line of a character map section; the first
// `sourceTokens` tokens name glyphs and stay.
void repairLine(QByteArray& pdf, qsizetype from, qsizetype to, int sourceTokens) {
    // Counts every hex token on the line, the source tokens included: one for a bfchar line, two
    // (low and high) for a bfrange line.
    int token = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (pdf[i] != '<') continue;
        const qsizetype close = pdf.indexOf('>', i);
        if (close < 0 || close > to) return;
        // A span of 5 means exactly four hex digits, as in "<0001>" with '<' at i and '>' at i +
        // 5. Longer destinations and anything inside arrays past the source count are left alone.
        if (token++ >= sourceTokens && close - i == 5) {
            bool ok = false;
            const uint code = pdf.mid(i + 1, 4).toUInt(&ok, 16);
            // Only 0x0001 to 0x001F change. For example, <0003> becomes <0020>, while <0000> and
            // <0041> stay.
            if (ok && code >= 0x01 && code < 0x20) pdf.replace(i + 1, 4, "0020");
        }
        // Jumps past the whole token so its digits are never scanned for another '<'.
        i = close;
    }
}

void repairSections(QByteArray& pdf, qsizetype from, qsizetype to, const char* begin, const char* end,
                    int sourceTokens) {
    qsizetype at = from;
    while ((at = pdf.indexOf(begin, at)) >= 0 && at < to) {
        const qsizetype stop = pdf.indexOf(end, at);
        if (stop < 0 || stop > to) return;
        // Starts at the first newline after the section keyword, so the keyword's own line is
        // skipped. Each line then runs from just after one newline up to the next one, or to the
        // end keyword.
        qsizetype line = pdf.indexOf('\n', at);
        while (line >= 0 && line < stop) {
            const qsizetype next = pdf.indexOf('\n', line + 1);
            const qsizetype lineEnd = next < 0 || next > stop ? stop : next;
            repairLine(pdf, line + 1, lineEnd, sourceTokens);
            line = next;
        }
        at = stop;
    }
}

} // namespace

QByteArray repairPdfTextLayer(QByteArray pdf) {
    qsizetype at = 0;
    // The search for sections is bounded by endcmap, so sections outside a map are never touched.
    // A map with no endcmap ends the scan.
    while ((at = pdf.indexOf("begincmap", at)) >= 0) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0) break;
        repairSections(pdf, at, end, "beginbfchar", "endbfchar", 1);
        repairSections(pdf, at, end, "beginbfrange", "endbfrange", 2);
        at = end;
    }
    return pdf;
}

} // namespace output::report
