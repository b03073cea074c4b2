/*
 * Moves text between QString and the fixed-size code page 949 fields of the library records.
 * SetResult uses Cp949Prefix to cut a long result text at a character boundary, so Text always
 * keeps room for its terminating zero.
 */
#include "messaging/XroshotRecords.h"

#include "platform/Cp949.h"

#include <cstring>

namespace messaging {

bool FillField(char* field, std::size_t size, const QString& text) {
    const QByteArray bytes = platform::cp949::encode(text);
    // An embedded zero byte would end the field early, so such text is refused just like text that
    // is too long. For example, size 31 allows 30 bytes of text.
    if (size == 0 || std::size_t(bytes.size()) > size - 1 || bytes.contains('\0')) return false;
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

QString FieldText(const char* field, std::size_t size) {
    if (!field) return {};
    const void* zero = std::memchr(field, 0, size);
    const std::size_t length = zero ? std::size_t(static_cast<const char*>(zero) - field) : size;
    return platform::cp949::decode(QByteArray(field, qsizetype(length)));
}

QByteArray Cp949Prefix(const QString& text, qsizetype maxBytes) {
    QByteArray bytes = platform::cp949::encode(text);
    if (bytes.size() <= maxBytes) return bytes;
    // Walk whole characters (surrogate pairs stay together) until the next one would not fit.
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = platform::cp949::encode(text.mid(i, step));
        if (out.size() + one.size() > maxBytes) break;
        out += one;
        i += step;
    }
    return out;
}

void SetResult(ResultRecord* result, qint32 code, const QString& text) {
    if (!result) return;
    // Zeroing the whole record first leaves the bytes after the copied prefix as the terminator.
    std::memset(result, 0, sizeof(ResultRecord));
    result->Code = code;
    const QByteArray bytes = Cp949Prefix(text, qsizetype(kResultTextBytes) - 1);
    std::memcpy(result->Text, bytes.constData(), std::size_t(bytes.size()));
}

} // namespace messaging
