/*
 * Tests the password dialog TQuillsendPassForm against a temporary database. SetUp stores an
 * account whose pass is the scrambled old password, fills an outside password box with the plain
 * old password and shows both widgets. Each test types or sets text in Edit1 and clicks Button1
 * (confirm) or Button2 (cancel). It then checks the stored scrambled value, the outside box and
 * the message boxes that ScriptedMessages recorded.
 */
#include "messaging/GatewaySettings.h"
#include "messaging/PasswordStore.h"
#include "messaging/Scrambler.h"
#include "messaging/TQuillsendPassForm.h"

#include "core/AppPaths.h"
#include "data/Database.h"
#include "data/MessagingTables.h"

#include "ScriptedPorts.h"
#include "TempAppDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace messaging;

namespace {

// Members are built in declaration order. dir comes before db, so it exists before dataDir() is
// read for the database path, and db and passwordBox come before form, which takes both.
class PassForm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open().ok());
        data::AccountRow account;
        account.myId = QStringLiteral("tester");
        // The table keeps the scrambled text, not the plain password, so later checks compare
        // against ScrambleText output with the same key.
        account.pass = ScrambleText(QStringLiteral("옛비번"), ScrambleKey::read()).value();
        ASSERT_TRUE(data::MsgUsrTable::write(db, account).ok());
        passwordBox.setEchoMode(QLineEdit::Password);
        passwordBox.setText(QStringLiteral("옛비번"));
        passwordBox.show();
        form.show();
        // Waiting for exposure lets the focus check and the mouse clicks act on a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QString storedPass() { return data::MsgUsrTable::read(db).value.pass; }

    // Sends one key event per QChar with that character as its text, so Hangul and characters
    // outside the ASCII keys reach Edit1.
    void type(const QString& text) {
        form.Edit1->setFocus();
        // Key events carrying the text: Qt's key helpers only know ASCII keys.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, form.Edit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    TempAppDir dir;
    data::Database db{core::AppPaths::dataDir() + "/Pixora.db"};
    QLineEdit passwordBox;
    TQuillsendPassForm form{db, &passwordBox};
    // Collects each message box the form raises in asked, answering each with the reply queued
    // earlier by answer().
    ScriptedMessages messages;
};

} // namespace

TEST_F(PassForm, LooksAsDesigned) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("비밀번호 입력 란"));
    EXPECT_EQ(form.size(), QSize(227, 93));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 210, 210));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("비밀번호"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("확정"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("취소"));
    EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_TRUE(form.Edit1->hasFocus());
}

TEST_F(PassForm, ConfirmStoresTheScrambledPasswordAndRefreshesTheBox) {
    type(QStringLiteral("새비번123"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The table gets the scrambled new password while the outside box gets the plain text. No
    // message box is raised on this path.
    EXPECT_EQ(storedPass(), ScrambleText(QStringLiteral("새비번123"), ScrambleKey::read()).value());
    EXPECT_EQ(passwordBox.text(), QStringLiteral("새비번123"));
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(PassForm, EmptyBoxAsksBeforeClearing) {
    const QString old = storedPass();
    messages.answer(core::Answer::No);
    // With No the form stays open and the old password stays stored. The second click with Yes
    // closes the form and empties both the table and the box.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "앗! 비밀번호가 입력되지 않았습니다!\n\r기존의 비밀번호를 지우시겠습니까?")});
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNo);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(storedPass(), old);

    messages.answer(core::Answer::Yes);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(storedPass(), QString());
    EXPECT_EQ(passwordBox.text(), QString());
}

TEST_F(PassForm, PasswordOver255BytesIsRefusedWithAMessage) {
    const QString old = storedPass();
    messages.answer(core::Answer::Ok);
    // Each of these Hangul syllables takes 2 bytes in code page 949, so 128 of them make 256
    // bytes, one over the 255 limit.
    form.Edit1->setText(QString(128, QChar(u'가'))); // 256 bytes
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("255")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(storedPass(), old);
}

TEST_F(PassForm, CharactersOutsideCodePage949AreRefused) {
    const QString old = storedPass();
    messages.answer(core::Answer::Ok);
    // The emoji has no code page 949 form and is dropped from the box, leaving "pw1". The refusal
    // box can come after the key event returns, so QTRY_COMPARE polls for it.
    type(QStringLiteral("pw😀1"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("pw1"));
    QTRY_COMPARE(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("코드 페이지 949")));
    EXPECT_EQ(storedPass(), old) << "nothing is stored by the refusal";
}

TEST_F(PassForm, CancelStoresNothingAndFocusesThePasswordBox) {
    const QString old = storedPass();
    type(QStringLiteral("다른것"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(storedPass(), old);
    EXPECT_EQ(passwordBox.text(), QStringLiteral("옛비번"));
    // Focus moves to the password box after the form closes, so QTRY_VERIFY polls until it has it.
    QTRY_VERIFY(passwordBox.hasFocus());
    EXPECT_EQ(passwordBox.cursorPosition(), 0);
}

// StoredPasswordText decodes stored hex: non-hex input gives empty text plus a note, empty input
// gives empty text with no note, and valid scrambled hex gives back the plain password.
TEST(StoredPassword, InvalidHexGivesAnEmptyBoxAndANote) {
    TempAppDir dir;
    QString note;
    EXPECT_EQ(StoredPasswordText(QStringLiteral("ZZ12"), dir.file("x.db"), &note), QString());
    EXPECT_FALSE(note.isEmpty());
    note.clear();
    EXPECT_EQ(StoredPasswordText(QString(), dir.file("x.db"), &note), QString());
    EXPECT_TRUE(note.isEmpty());
    const QString hex = ScrambleText(QStringLiteral("비밀"), ScrambleKey::read()).value();
    EXPECT_EQ(StoredPasswordText(hex, dir.file("x.db"), &note), QStringLiteral("비밀"));
}
