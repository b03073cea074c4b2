#include "core/TextFileEncoding.h"

#include "platform/Cp949.h"

#include <QStringDecoder>

namespace core::textfile {

namespace {
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
} // namespace

bool hasBom(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(kUtf8Bom, kUtf8BomSize));
}

TextEncoding detect(QByteArrayView bytes) {
    if (hasBom(bytes)) return TextEncoding::Utf8;
    bool beyondAscii = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    if (!beyondAscii) return TextEncoding::Cp949;
    // Korean text in code page 949 is almost never valid UTF-8 as well: its lead bytes 0xB0-0xC8
    // mostly stand where UTF-8 wants a first byte, and its trail bytes reach past 0xBF.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? TextEncoding::Cp949 : TextEncoding::Utf8;
}

QByteArrayView body(QByteArrayView bytes) {
    return hasBom(bytes) ? bytes.sliced(kUtf8BomSize) : bytes;
}

QByteArray bom(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QByteArray(kUtf8Bom, kUtf8BomSize) : QByteArray();
}

TextEncoding encodingFor(const QString& text) {
    return platform::cp949::canEncode(text) ? TextEncoding::Cp949 : TextEncoding::Utf8;
}

QByteArray encode(const QString& text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? text.toUtf8() : platform::cp949::encode(text);
}

QString decode(QByteArrayView bytes, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes)
                                          : platform::cp949::decode(bytes.toByteArray());
}

} // namespace core::textfile
