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
