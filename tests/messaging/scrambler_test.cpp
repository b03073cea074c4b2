#include "core/TextFunctions.h"
#include "messaging/Scrambler.h"
#include "platform/Cp949.h"

#include "TempAppDir.h"

#include <gtest/gtest.h>

using namespace messaging;

namespace {

const ScrambleKey kKey; // the program's defaults

QString scramble(const QByteArray& bytes) {
    return ScrambleText(bytes, kKey).value();
}

} // namespace

TEST(Scrambler, EmptyTextScramblesToEmptyText) {
    EXPECT_EQ(scramble(QByteArray()), QString());
    EXPECT_EQ(UnscrambleText(QString(), kKey).value(), QString());
}

// Worked examples computed outside the program, so a change to the scrambler or to its numbers that
// stays consistent with itself still fails here (and would lose every stored password).
//
// By hand, with M = 3, A = 5 and key number 7 on "abc" (61 62 63):
//   k = 7:    high byte 0x00, c = 0x61 ^ 0x00 = 0x61; k = (7 + 0x61) * 3 + 5 = 317 = 0x013D
//   k = 317:  high byte 0x01, c = 0x62 ^ 0x01 = 0x63; k = (317 + 0x63) * 3 + 5 = 1253 = 0x04E5
//   k = 1253: high byte 0x04, c = 0x63 ^ 0x04 = 0x67
// The others with the program's numbers (M 52845, A 22719, key 40591) by a separate script:
//   def scramble(b, M=52845, A=22719, k=40591):
//       out = []
//       for p in b: c = p ^ (k >> 8); k = ((k + c) * M + A) & 0xFFFF; out.append(c)
//       return ''.join('%02X' % c for c in out)
TEST(Scrambler, WorkedExamples) {
    struct Case {
        QByteArray plain;
        ScrambleKey key;
        QString hex;
    };
    const Case cases[] = {
        {"abc", ScrambleKey{3, 5, 7}, QStringLiteral("616367")},
        {"a", ScrambleKey{52845, 22719, 40591}, QStringLiteral("FF")}, // 0x61 ^ 0x9E (40591 = 0x9E8F)
        {QByteArray(3, '\0'), ScrambleKey{52845, 22719, 40591}, QStringLiteral("9E54EB")},
        {"password", ScrambleKey{52845, 22719, 40591}, QStringLiteral("EEB773385F02D93A")},
        {"foobar", ScrambleKey{52845, 22719, 40591}, QStringLiteral("F8884DCFB16E")},
        // "비밀번호" in code page 949: BA F1 B9 D0 B9 F8 C8 A3
        {"\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3", ScrambleKey{52845, 22719, 40591},
         QStringLiteral("2405187721784549")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrambleText(c.plain, c.key).value(), c.hex) << c.plain.toHex().toStdString();
        EXPECT_EQ(UnscrambleBytes(c.hex, c.key).value(), c.plain) << c.hex.toStdString();
    }
    EXPECT_EQ(ScrambleText(QStringLiteral("비밀번호"), kKey).value(), QStringLiteral("2405187721784549"));
}

TEST(Scrambler, ProgramNumbersAreTheFixedOnes) {
    // Stored passwords depend on these exact values.
    EXPECT_EQ(ScrambleKey{}.Multiplier, 52845);
    EXPECT_EQ(ScrambleKey{}.Addend, 22719);
    EXPECT_EQ(ScrambleKey{}.Start, 40591);
}

TEST(Scrambler, ChangedByteLeavesEarlierBytesUnchanged) {
    const QByteArray base = "password-1234";
    const QString scrambled = scramble(base);
    ASSERT_EQ(scrambled.size(), base.size() * 2);
    for (int at : {0, 3, 7, int(base.size()) - 1}) {
        QByteArray changed = base;
        changed[at] = char(changed[at] ^ 0x21);
        const QString other = scramble(changed);
        EXPECT_EQ(other.left(at * 2), scrambled.left(at * 2)) << "changed byte " << at;
        EXPECT_NE(other.mid(at * 2, 2), scrambled.mid(at * 2, 2)) << "changed byte " << at;
    }
}

TEST(Scrambler, ChangedLastByteChangesOnlyLastTwoDigits) {
    const QString a = scramble("abcdef");
    const QString b = scramble("abcdeg");
    EXPECT_EQ(a.left(10), b.left(10));
    EXPECT_NE(a.right(2), b.right(2));
}

TEST(Scrambler, KoreanPasswordsRoundTrip) {
    const QStringList passwords = {QStringLiteral("비밀번호"), QStringLiteral("픽소라2026!"),
                                   QStringLiteral("a"), QStringLiteral("한글과 English 섞음 ~!@#$%^&*()"),
                                   QString(127, QChar(u'가'))};
    for (const QString& p : passwords) {
        const std::optional<QString> hex = ScrambleText(p, kKey);
        ASSERT_TRUE(hex) << p.toStdString();
        EXPECT_EQ(hex->size(), platform::cp949::byteLength(p) * 2);
        EXPECT_EQ(*hex, hex->toUpper());
        EXPECT_EQ(UnscrambleText(*hex, kKey).value(), p);
    }
}

TEST(Scrambler, OtherNumbersReadBackOtherBytes) {
    const QString hex = ScrambleText(QStringLiteral("비밀번호"), kKey).value();
    ScrambleKey other = kKey;
    other.Start = quint16(kKey.Start + 1);
    EXPECT_NE(UnscrambleText(hex, other).value(), QStringLiteral("비밀번호"));
}

TEST(Scrambler, LongerThan255BytesIsRefused) {
    EXPECT_TRUE(ScrambleText(QByteArray(255, 'x'), kKey));
    EXPECT_FALSE(ScrambleText(QByteArray(256, 'x'), kKey));
    EXPECT_FALSE(ScrambleText(QString(128, QChar(u'가')), kKey)); // 256 bytes in code page 949
}

TEST(Scrambler, KeyNumbersComeFromTheSettingsWithFixedDefaults) {
    TempAppDir dir;
    const ScrambleKey defaults = ScrambleKey::read();
    EXPECT_EQ(defaults.Multiplier, kKey.Multiplier);
    EXPECT_EQ(defaults.Addend, kKey.Addend);
    EXPECT_EQ(defaults.Start, kKey.Start);
    ScrambleKey changed{3, 5, 7};
    ASSERT_TRUE(changed.write());
    const ScrambleKey read = ScrambleKey::read();
    EXPECT_EQ(read.Multiplier, 3);
    EXPECT_EQ(read.Addend, 5);
    EXPECT_EQ(read.Start, 7);
}

TEST(HexText, Table) {
    struct Case {
        QString hex;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"", QByteArray()},
        {"00FF7f", QByteArray("\x00\xFF\x7F", 3)},
        {"abcdef", QByteArray("\xAB\xCD\xEF")},
        {"ABC", QByteArray("\xAB")}, // odd last digit ignored
        {"A", QByteArray()},
        {"0G", std::nullopt},
        {"zz12", std::nullopt},
        {"12 4", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex.toStdString();
}

TEST(HexText, BytesToHexIsUppercaseHighHalfFirst) {
    EXPECT_EQ(BytesToHex(QByteArray("\x00\x0A\xA0\xFF\x5c", 5)), QStringLiteral("000AA0FF5C"));
    EXPECT_EQ(BytesToHex({}), QString());
}

TEST(HexText, InvalidStoredPassIsRefusedNotGuessed) {
    EXPECT_FALSE(UnscrambleText(QStringLiteral("12XY"), kKey));
}

TEST(TextFunctions, DigitsOnly) {
    EXPECT_EQ(DigitsOnly(QStringLiteral("010-1234-5678")), QStringLiteral("01012345678"));
    EXPECT_EQ(DigitsOnly(QStringLiteral(" 02) 123 4567 ")), QStringLiteral("021234567"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("회신번호 없음")), QStringLiteral("0"));
    EXPECT_EQ(DigitsOnly(QString()), QStringLiteral("0"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("١٢٣")), QStringLiteral("0")); // only 0 to 9 count
}

TEST(TextFunctions, ReverseTextReversesBytes) {
    EXPECT_EQ(core::ReverseText("name.txt"), QByteArray("txt.eman"));
    EXPECT_EQ(core::ReverseText(""), QByteArray());
    EXPECT_EQ(core::ReverseText("\xB0\xA1"), QByteArray("\xA1\xB0"));
}
