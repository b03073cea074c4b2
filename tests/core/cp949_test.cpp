/*
 * Tests platform::cp949. Characters from a fixed table are encoded and decoded, and byteLength
 * must agree with the size of encode's output. Unmappable characters must become '?' and invalid
 * bytes must become U+FFFD. A walk over the whole double-byte range checks that every pair that
 * decodes to a character encodes back to the same two bytes. canEncode must say whether a text
 * converts without substitution.
 */
#include "platform/Cp949.h"

#include <gtest/gtest.h>

namespace cp949 = platform::cp949;

namespace {

struct KnownChar {
    const char* text; // UTF-8
    QByteArray bytes;
};

class Cp949Known : public ::testing::TestWithParam<KnownChar> {};

// byteLength must equal encode's output size without building the bytes, so each table row checks
// all three functions.
TEST_P(Cp949Known, EncodesAndDecodesTheCodePageBytes) {
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(cp949::encode(text).toHex(), GetParam().bytes.toHex());
    EXPECT_EQ(cp949::decode(GetParam().bytes), text);
    EXPECT_EQ(cp949::byteLength(text), GetParam().bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp949Known,
    ::testing::Values(KnownChar{"가", "\xB0\xA1"}, KnownChar{"똠", "\x8C\x63"}, KnownChar{"힣", "\xC6\x52"},
                      KnownChar{"♤", "\xA2\xBB"}, KnownChar{"★", "\xA1\xDA"}, KnownChar{"①", "\xA8\xE7"},
                      KnownChar{"￦", "\xA3\xDC"}, KnownChar{"A", "A"},
                      KnownChar{"캡쳐이미지", "\xC4\xB8\xC3\xC4\xC0\xCC\xB9\xCC\xC1\xF6"},
                      KnownChar{"a가b", "a\xB0\xA1"
                                        "b"}));

// The won sign has no code of its own and is written with the same bytes as the full-width won in
// the table. Decoding therefore gives the full-width form back.
TEST(Cp949, WonSignIsWrittenAsFullWidthWon) {
    EXPECT_EQ(cp949::encode(QString::fromUtf8("₩100")), QByteArray("\xA3\xDC"
                                                                   "100"));
    EXPECT_EQ(cp949::byteLength(QString::fromUtf8("₩")), 2);
}

TEST(Cp949, UnmappableCharactersBecomeQuestionMarks) {
    // A Thai letter, an emoji (a surrogate pair) and a lone surrogate: one '?' each.
    QString text = QString::fromUtf8("x\u0E01y😀z");
    text.append(QChar(0xD800));
    // A surrogate pair is one character and yields a single '?', and so does a lone surrogate.
    // Five characters plus the lone surrogate give six bytes.
    EXPECT_EQ(cp949::encode(text), QByteArray("x?y?z?"));
    EXPECT_EQ(cp949::byteLength(text), 6);
}

TEST(Cp949, InvalidBytesDecodeToReplacementCharacters) {
    const QChar fffd(QChar::ReplacementCharacter);
    // 0x80 and 0xFF are never valid; a lead byte before a quote loses only itself; a lone
    // lead byte at the end is cut short.
    EXPECT_EQ(cp949::decode("a\x80"
                            "b"),
              QString("a") + fffd + "b");
    EXPECT_EQ(cp949::decode("\xFF"), QString(fffd));
    // The quote is not a valid trail byte, so only the lead byte is replaced and the quote
    // survives for whatever parses the text next.
    EXPECT_EQ(cp949::decode("\xB0\"x"), fffd + QString("\"x"));
    EXPECT_EQ(cp949::decode("\xB0\xA1\xB0"), QString::fromUtf8("가") + fffd);
}

TEST(Cp949, NulAndControlBytesPassThrough) {
    // The explicit length 5 keeps the leading NUL from ending the array.
    const QByteArray bytes("\x00\r\n\xB0\xA1", 5);
    const QString text = cp949::decode(bytes);
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.at(0).unicode(), 0);
    EXPECT_EQ(cp949::encode(text), bytes);
}

TEST(Cp949, EveryMappedDoubleByteRoundTrips) {
    // Walk the whole double-byte range: whatever decodes to a real character must encode back
    // to the same two bytes.
    int mapped = 0;
    // The loops try 126 lead bytes times 190 trail bytes, 23940 pairs.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const QByteArray bytes = QByteArray(1, char(lead)) + char(trail);
            const QString text = cp949::decode(bytes);
            // Pairs that decode to U+FFFD, or to more than one character, are unmapped and
            // skipped.
            if (text.size() != 1 || text.at(0) == QChar(QChar::ReplacementCharacter)) continue;
            ++mapped;
            ASSERT_EQ(cp949::encode(text), bytes) << bytes.toHex().constData();
        }
    }
    EXPECT_GT(mapped, 17000); // 8822 Hangul of the extension, 2350 + symbols + hanja
}

// Every third character, starting at i = 0, is 'a': 1667 one-byte letters. The other 3333 are
// two-byte Hangul, so 1667 + 6666 = 8333 bytes pass through the conversion.
TEST(Cp949, LongTextsSurviveTheBufferBoundary) {
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QString::fromUtf8(i % 3 ? "가" : "a");
    const QByteArray bytes = cp949::encode(text);
    EXPECT_EQ(bytes.size(), cp949::byteLength(text));
    EXPECT_EQ(cp949::decode(bytes), text);
}

TEST(Cp949, CanEncodeTellsWhetherATextFitsTheCodePage) {
    struct Case {
        const char* text;
        bool fits;
    } cases[] = {{"", true},        {"plain ascii", true}, {"그림판 ★ ① 똠", true},
                 {"₩", true},       {"café", false},       {"/home/josé/", false},
                 {"漢字 가", true}, {"😀", false},          {"\xEF\xBF\xBD", false}};
    // An empty text fits. U+FFFD does not fit, even though decode produces it for invalid bytes.
    for (const Case& c : cases)
        EXPECT_EQ(platform::cp949::canEncode(QString::fromUtf8(c.text)), c.fits) << c.text;
}

} // namespace
