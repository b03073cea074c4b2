#include "core/TextFileEncoding.h"

#include "platform/Cp949.h"

namespace core::textfile {

namespace {
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
} // namespace

TextEncoding detect(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(kUtf8Bom, kUtf8BomSize)) ? TextEncoding::Utf8
                                                                    : TextEncoding::Cp949;
}

QByteArrayView body(QByteArrayView bytes) {
    return detect(bytes) == TextEncoding::Utf8 ? bytes.sliced(kUtf8BomSize) : bytes;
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
