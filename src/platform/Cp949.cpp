#include "platform/Cp949.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform::cp949 {

namespace {

constexpr char16_t kWonSign = 0x20A9;
constexpr char16_t kFullWidthWonSign = 0xFFE6;

// One conversion descriptor per thread and direction: iconv_open is costly and a descriptor
// must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t encoder() {
    thread_local Converter c("CP949", "UTF-8");
    return c.valid() ? c.handle() : nullptr;
}

iconv_t decoder() {
    thread_local Converter c("UTF-8", "CP949");
    return c.valid() ? c.handle() : nullptr;
}

bool isAscii(const QString& text) {
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80) return false;
    return true;
}

bool isLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
bool isTrailByte(unsigned char b) {
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

// Length of the UTF-8 sequence starting with `lead` (1 for a stray continuation byte, so that
// skipping always makes progress).
int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Runs `cd` over `input`. `onBadInput` is called when the input at `in` cannot be converted;
// it appends its replacement to `out` and returns how many input bytes to skip.
template <typename OnBadInput>
QByteArray convert(iconv_t cd, const QByteArray& input, OnBadInput onBadInput) {
    QByteArray out;
    out.reserve(input.size() * 2 + 8);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[1024];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ (invalid or unmappable) or EINVAL (truncated sequence at the end).
        size_t skip = onBadInput(reinterpret_cast<const unsigned char*>(in), inLeft, out);
        if (skip == 0 || skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<qsizetype>(dst - buffer));
    return out;
}

} // namespace

namespace {

// Code page 949 bytes of `text`; characters without a mapping become '?' and clear `lossless`.
QByteArray encodeChecked(const QString& text, bool& lossless) {
    lossless = true;
    if (isAscii(text)) return text.toLatin1();

    QString mapped = text;
    mapped.replace(QChar(kWonSign), QChar(kFullWidthWonSign));
    const QByteArray utf8 = mapped.toUtf8();

    iconv_t cd = encoder();
    if (!cd) {
        // No CP949 converter in this C library: keep ASCII, everything else becomes '?'.
        QByteArray out;
        for (const QChar ch : mapped)
            if (!ch.isLowSurrogate()) out.append(ch.unicode() < 0x80 ? char(ch.unicode()) : '?');
        lossless = false;
        return out;
    }
    return convert(cd, utf8, [&lossless](const unsigned char* at, size_t left, QByteArray& out) -> size_t {
        lossless = false;
        out.append('?');
        return std::min<size_t>(utf8SequenceLength(at[0]), left);
    });
}

} // namespace

QByteArray encode(const QString& text) {
    bool lossless = true;
    return encodeChecked(text, lossless);
}

bool canEncode(const QString& text) {
    bool lossless = true;
    encodeChecked(text, lossless);
    return lossless;
}

QString decode(const QByteArray& bytes) {
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(bytes);

    iconv_t cd = decoder();
    if (!cd) {
        QString out;
        for (const char c : bytes)
            out.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(QChar::ReplacementCharacter));
        return out;
    }
    const QByteArray utf8 =
        convert(cd, bytes, [](const unsigned char* at, size_t left, QByteArray& out) -> size_t {
            out.append("\xEF\xBF\xBD"); // U+FFFD
            // A well-formed pair without a mapping is one unknown character; anything else loses
            // only its first byte, so an ASCII byte after a stray lead byte survives.
            return left >= 2 && isLeadByte(at[0]) && isTrailByte(at[1]) ? 2 : 1;
        });
    return QString::fromUtf8(utf8);
}

qsizetype byteLength(const QString& text) {
    if (isAscii(text)) return text.size();
    return encode(text).size();
}

} // namespace platform::cp949
