/*
 * Turns the messaging password's bytes into hex text and back with a 16-bit running key taken from
 * ScrambleKey. Scrambling XORs each byte with the key's high byte and advances the key with the
 * scrambled byte, so unscrambling can advance it the same way from the stored bytes alone.
 */
#include "messaging/Scrambler.h"

#include "platform/Cp949.h"

namespace messaging {

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

quint16 advance(quint16 k, quint8 scrambled, const ScrambleKey& key) {
    // Sum and product are taken in 32 bits and cut to 16, which gives the mod 65536 of the
    // formula. Example with M=3, A=1: k=0x0100, c=0x02 gives 258*3+1 = 775 = 0x0307.
    return quint16((quint32(k) + scrambled) * key.Multiplier + key.Addend);
}

} // namespace

QString BytesToHex(const QByteArray& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const quint8 v = quint8(b);
        hex += QLatin1Char(kDigits[v >> 4]);
        hex += QLatin1Char(kDigits[v & 0x0F]);
    }
    return hex;
}

std::optional<QByteArray> HexToBytes(const QString& hex) {
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // i + 1 < size stops before a lone last digit: "0AF" gives the single byte 0x0A.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high << 4 | low);
    }
    return bytes;
}

std::optional<QString> ScrambleText(const QByteArray& text, const ScrambleKey& key) {
    if (text.size() > kMaxScrambleBytes) return std::nullopt;
    QByteArray out;
    out.reserve(text.size());
    quint16 k = key.Start;
    for (const char p : text) {
        // Example: with k = 0x1234, the byte 0x41 becomes 0x41 XOR 0x12 = 0x53, and 0x53 then
        // feeds the next key.
        const quint8 c = quint8(p) ^ quint8(k >> 8);
        k = advance(k, c, key);
        out += char(c);
    }
    return BytesToHex(out);
}

std::optional<QString> ScrambleText(const QString& text, const ScrambleKey& key) {
    return ScrambleText(platform::cp949::encode(text), key);
}

std::optional<QByteArray> UnscrambleBytes(const QString& hex, const ScrambleKey& key) {
    const std::optional<QByteArray> scrambled = HexToBytes(hex);
    if (!scrambled) return std::nullopt;
    QByteArray out;
    out.reserve(scrambled->size());
    quint16 k = key.Start;
    for (const char b : *scrambled) {
        const quint8 c = quint8(b);
        out += char(c ^ quint8(k >> 8));
        k = advance(k, c, key);
    }
    return out;
}

std::optional<QString> UnscrambleText(const QString& hex, const ScrambleKey& key) {
    const std::optional<QByteArray> bytes = UnscrambleBytes(hex, key);
    if (!bytes) return std::nullopt;
    return platform::cp949::decode(*bytes);
}

QString DigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    // Example: "010-12" gives "01012"; "" or "-" gives "0".
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

} // namespace messaging
