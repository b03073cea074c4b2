/*
 * Tests the fixed-size C record layer of the gateway. FillField writes text into byte fields only
 * when it fits whole, and SetResult cuts result text at a character boundary. readMessage and
 * readImages turn a filled SendRecord or AttachmentList into an OutgoingMessage, or give a problem
 * text. XroshotSend refuses while logged out. Filled builds one valid record that each breaker
 * damages in a single field, so every failure comes from that one change.
 */
#include "messaging/GatewayRequests.h"
#include "messaging/XroshotRecords.h"
#include "messaging/XroshotSDK.h"
#include "platform/Cp949.h"

#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace messaging;

TEST(RecordFields, FillFieldRefusesWhatDoesNotFitAndNeverCutsACharacter) {
    struct Case {
        QString text;
        bool fits;
    };
    // Subject: 68 bytes, so 67 bytes of text.
    const Case cases[] = {
        {QString(67, QLatin1Char('a')), true},
        {QString(68, QLatin1Char('a')), false},
        {QString(33, QChar(u'가')) + QLatin1Char('a'), true}, // 67 bytes
        {QString(34, QChar(u'가')), false},                   // 68 bytes
        {QString(), true},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    for (const Case& c : cases) {
        char field[kSubjectBytes];
        // Pre-filling with 'Z' shows a refused text writes nothing, not even the first byte.
        std::memset(field, 'Z', sizeof field);
        EXPECT_EQ(FillField(field, c.text), c.fits) << c.text.toStdString();
        if (c.fits)
            EXPECT_EQ(FieldText(field), c.text);
        else
            EXPECT_EQ(field[0], 'Z') << "a refused text leaves the field as it was";
    }
}

TEST(RecordFields, ResultTextIsCutAtACharacterBoundary) {
    ResultRecord result;
    SetResult(&result, 7, QString(2000, QChar(u'한')));
    EXPECT_EQ(result.Code, 7);
    const QByteArray text(result.Text);
    EXPECT_EQ(text.size(), 2050); // 1025 whole characters of 2 bytes in 2051 bytes
    // Decoding with no replacement character shows no half character was left at the cut.
    EXPECT_FALSE(platform::cp949::decode(text).contains(QChar::ReplacementCharacter));
}

namespace {

struct Filled {
    SendRecord record{};
    RecipientRecord to{};
    char message[kMessageBytes] = {};
    // Every field holds a valid value with one recipient, so the untouched record reads
    // successfully in the first block.
    Filled() {
        record.Kind = 2;
        record.RecipientCount = 1;
        record.Recipients = &to;
        record.Message = message;
        FillField(to.Name, QStringLiteral("홍길동"));
        FillField(to.Hp, QStringLiteral("01012345678"));
        FillField(record.Subject, QStringLiteral("제목"));
        FillField(record.CallbackNumber, QStringLiteral("0212345678"));
        FillField(message, kMessageBytes, QStringLiteral("안녕하세요"));
    }
};

} // namespace

TEST(RecordFields, ReadMessageRefusesBrokenFields) {
    {
        Filled f;
        OutgoingMessage out;
        QString problem;
        ASSERT_TRUE(readMessage(f.record, nullptr, &out, &problem)) << problem.toStdString();
        EXPECT_EQ(out.text, QStringLiteral("안녕하세요"));
        EXPECT_EQ(out.deferredMinutes, 0);
    }
    // Each breaker damages one field of a fresh Filled, and each must make readMessage fail with a
    // non-empty problem. The last claims two recipients while only one record is pointed to.
    const std::function<void(Filled&)> breakers[] = {
        [](Filled& f) { std::memset(f.record.Subject, 'a', kSubjectBytes); },       // not terminated
        [](Filled& f) { std::memset(f.to.Hp, '1', kHpBytes); },                     // not terminated
        [](Filled& f) { std::memset(f.message, 'a', kMessageBytes); },              // not terminated
        [](Filled& f) { std::strcpy(f.to.Name, "\xC8\xAB\xB1"); },                  // half a character
        [](Filled& f) { std::strcpy(f.record.CallbackNumber, "02\r\nX-Evil: 1"); }, // header injection
        [](Filled& f) { std::strcpy(f.record.ReserveTime, "20261399120000"); },     // no such date
        [](Filled& f) { std::strcpy(f.record.ReserveTime, "202612"); },
        [](Filled& f) { f.record.RecipientCount = 2; },
    };
    for (std::size_t i = 0; i < std::size(breakers); ++i) {
        Filled f;
        breakers[i](f);
        OutgoingMessage out;
        QString problem;
        EXPECT_FALSE(readMessage(f.record, nullptr, &out, &problem)) << "case " << i;
        EXPECT_FALSE(problem.isEmpty()) << "case " << i;
    }
}

TEST(RecordFields, ReservationBecomesMinutesFromNow) {
    Filled f;
    // Ten minutes and 30 seconds ahead, cut to the minute with seconds 00, so the deferral lands
    // between 10 and 11 whole minutes.
    const QDateTime when = QDateTime::currentDateTime().addSecs(10 * 60 + 30);
    FillField(f.record.ReserveTime, when.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral("00"));
    OutgoingMessage out;
    QString problem;
    ASSERT_TRUE(readMessage(f.record, nullptr, &out, &problem));
    EXPECT_GE(out.deferredMinutes, 10);
    EXPECT_LE(out.deferredMinutes, 11);
    // A time already past sends at once.
    FillField(f.record.ReserveTime, QStringLiteral("20000101120000"));
    ASSERT_TRUE(readMessage(f.record, nullptr, &out, &problem));
    EXPECT_EQ(out.deferredMinutes, 0);
}

TEST(RecordFields, SendWithoutLoginIsRefused) {
    TempAppDir dir;
    // A fresh app directory and an explicit logout keep an earlier login from carrying over into
    // this test.
    XroshotLogout();
    Filled f;
    ResultRecord result;
    EXPECT_EQ(XroshotSend(&f.record, nullptr, &result), kResultNotLoggedIn);
    EXPECT_FALSE(QByteArray(result.Text).isEmpty());
}

TEST(RecordFields, ImagesMustBeReadableJpegFiles) {
    TempAppDir dir;
    QFile jpeg(dir.file("a.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
    // Content decides, not the name: the JPEG start marker passes, while a PNG signature under a
    // .jpg name fails. Only the file name is kept in the result.
    jpeg.write("\xFF\xD8\xFF\xE0 rest of a jpeg");
    jpeg.close();
    QFile png(dir.file("b.jpg"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG\r\n");
    png.close();

    AttachmentList list{};
    list.Count = 1;
    FillField(list.Paths[0], dir.file("a.jpg"));
    OutgoingMessage out;
    QString problem;
    ASSERT_TRUE(readImages(&list, &out, &problem)) << problem.toStdString();
    EXPECT_EQ(out.images.size(), 1);
    EXPECT_EQ(out.images[0].fileName, QByteArray("a.jpg"));

    for (const QString& bad : {dir.file("b.jpg"), dir.file("missing.jpg")}) {
        FillField(list.Paths[0], bad);
        OutgoingMessage o;
        EXPECT_FALSE(readImages(&list, &o, &problem));
    }
    // A count of 4 is refused even though only one path is filled.
    list.Count = 4;
    OutgoingMessage o;
    EXPECT_FALSE(readImages(&list, &o, &problem));
}
