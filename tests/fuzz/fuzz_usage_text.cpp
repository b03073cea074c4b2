// Usage texts: any bytes read as code page 949 text; the printed layout keeps every character, and
// its work grows with the text, not with the square of a line.
#include "FuzzSupport.h"
#include "web/UsageText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const web::UsageTextRead read =
        web::readUsageText(fuzz::scratchFile(QStringLiteral("Sayong01.txt"), fuzz::bytesOf(data, size)));
    FUZZ_CHECK(read.text.has_value());
    const QStringList lines = read.text->split(QLatin1Char('\n'));
    qint64 measured = 0;
    const auto advance = [&measured](const QString& s) {
        measured += s.size();
        double width = 0;
        for (const QChar c : s)
            width += c.unicode() < 0x80 ? 1 : 2;
        return width;
    };
    const QList<QStringList> pages = web::layoutPrintedLines(lines, advance, 60, 1, 40);
    qsizetype printed = 0, expected = 0;
    for (const QStringList& page : pages)
        for (const QString& line : page)
            printed += line.size();
    for (const QString& line : lines)
        expected += web::PrintIndent.size() + line.size();
    FUZZ_CHECK(printed == expected);
    FUZZ_CHECK(measured <= 4 * expected + 64);
    return 0;
}
