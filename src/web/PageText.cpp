/*
 * Turns captured page text into lines, a file name and the bytes that are written for them.
 */
#include "web/PageText.h"

#include "core/TextFunctions.h"
#include "platform/Cp949.h"

#include <QRegularExpression>

namespace web {

QStringList splitPageText(const QString& text) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // "a\r\nb\r\n" gives ["a","b"]; an empty text gives [""] and so ends up as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString pageTextFileName(const QString& chosen) {
    if (core::ReverseText(chosen.toUtf8()).startsWith("txt.")) return chosen;
    return chosen + QStringLiteral(".txt");
}

QByteArray pageTextBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray ansi = platform::cp949::encode(text);
    QString expected = text;
    // The code page 949 round trip returns U+FFE6 for U+20A9, so "₩100" still counts as a match.
    expected.replace(QChar(0x20A9), QChar(0xFFE6)); // the won sign is written as its full-width form
    if (platform::cp949::decode(ansi) == expected) return ansi;
    // The UTF-8 byte-order mark goes in front of the text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace web
