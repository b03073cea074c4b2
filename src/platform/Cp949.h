#pragma once

#include <QByteArray>
#include <QString>

// Korean ANSI code page 949 text, converted with the C library's iconv.
namespace platform::cp949 {

// Characters without a mapping become '?'. U+20A9 (won sign) is written as the full-width won sign.
QByteArray encode(const QString& text);

// True when every character of `text` has a code page 949 mapping (the won sign counts: it is written
// as the full-width won sign), so encode() loses nothing.
bool canEncode(const QString& text);

// Bytes that are not valid code page 949 become U+FFFD.
QString decode(const QByteArray& bytes);

// Length of `text` in code page 949 bytes (a Hangul syllable counts 2).
qsizetype byteLength(const QString& text);

} // namespace platform::cp949
