// The instructions window of the hotkey capture.
#include "OverlayTestSupport.h"
#include "controls/TKPanelMvGrad.h"
#include "web/TfmHotKeyMsg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using web::TfmHotKeyMsg;

// The constructor alone sets these values. The panel covers the whole form with one colour at both
// ends.
TEST(HotKeyMsg, LayoutAndTexts) {
    TfmHotKeyMsg form;
    EXPECT_EQ(form.objectName(), "fmHotKeyMsg");
    EXPECT_EQ(form.size(), QSize(283, 208));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.TKPanel1->geometry(), form.rect());
    EXPECT_EQ(form.TKPanel1->BeginColor(), QColor(172, 205, 255));
    EXPECT_EQ(form.TKPanel1->EndColor(), QColor(172, 205, 255));
    EXPECT_EQ(form.TKPanel1->GradientStyle(), gsRectangle);
    EXPECT_EQ(form.TKPanel1->MoveWho(), mwParent);

    EXPECT_EQ(form.Memo1->geometry(), QRect(7, 8, 268, 130));
    // The text is split on "\n", so its blank lines appear as empty strings.
    const QStringList lines = form.Memo1->toPlainText().split('\n');
    const QStringList expected = {
        "[1] 외부캡쳐 실행:",          "",
        "① [외부캡쳐] 버튼을 누른다.", "② 윈도우 화면을 원하는 상태로 만들어 놓는다.",
        "③ 키보드의 F11 키를 누른다.", "",
        "[2] 외부캡쳐 취소:",          "",
        "① [외부캡쳐] 버튼을 누른다.", "② 키보드의 Esc 키를 누른다."};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(form.CheckBox1->text(), "마우스 포인트 포함하여");
    EXPECT_EQ(form.CheckBox1->pos(), QPoint(71, 148));
    EXPECT_EQ(form.Button1->text(), "외부캡쳐");
    EXPECT_EQ(form.Button1->geometry(), QRect(104, 175, 75, 22));
}

// The check box starts unchecked every time, Esc does not close the window, the button does.
TEST(HotKeyMsg, OnlyTheButtonCloses) {
    TfmHotKeyMsg form;
    // The box is ticked before showing, so the check below shows that showing clears it.
    form.CheckBox1->setChecked(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    // Esc leaves the window open; only the button closes it, with Accepted.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(HotKeyMsg, AnswerIsTheCheckBox) {
    // The third run, unchecked after a checked one, shows the box does not carry over between
    // showings.
    for (bool check : {false, true, false}) {
        whenShown<TfmHotKeyMsg>([check](TfmHotKeyMsg* form) {
            if (check)
                QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {},
                                  QPoint(6, form->CheckBox1->height() / 2));
            form->Button1->click();
        });
        // Without a parent, the instructions return the box's state when the button closes them.
        EXPECT_EQ(web::ShowHotKeyInstructions(nullptr), check);
    }
}
