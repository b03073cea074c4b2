// The MMS window without a gateway: its look and place, the message box with its byte counter and
// name merge, the account boxes, the targets tab's walks and the templates.
#include "QuillsendFixture.h"

#include "OtherCopy.h"

#include "messaging/TQuillsendPassForm.h"
#include "messaging/mms/SendRules.h"
#include "messaging/mms/SymbolPalette.h"
#include "messaging/mms/TargetModel.h"
#include "messaging/mms/TargetsTab.h"
#include "messaging/mms/TemplatesPanel.h"

#include "controls/TCustomPageControles.h"
#include "platform/Cp949.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using messaging::mms::TargetModel;

namespace {

using Quillsend = QuillsendFixture;

// Frame size as the window server reports it, decoration included; the tab checks compare this,
// not form->size().
QSize outerSize(const QWidget* w) {
    return QuillsendFixture::frameOnServer(w).size();
}

// The window manager frames and places windows in its own time.
bool waitUntil(const std::function<bool()>& done) {
    // Polls every 20 ms for up to 3000 ms, running events through qWait; the last done() call
    // gives the real outcome, so a condition met on the final tick still passes.
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 3000)
        QTest::qWait(20);
    return done();
}

// An exact match is needed at one of the polls; a size that passes through the target between
// polls is missed.
bool waitForOuterSize(const QWidget* w, const QSize& size) {
    return waitUntil([&] { return outerSize(w) == size; });
}

// Real message boxes, each closed a moment after it has shown; records their texts.
class ClosingBoxes : public core::MessagePort {
public:
    // The constructor makes this the process-wide message port; there is no destructor, so the
    // test restores the fixture's port itself before the object goes out of scope.
    ClosingBoxes() { core::setMessagePort(this); }
    // The text is recorded before the box runs. The single-shot timer is parented to the box, so
    // it dies with it and cannot fire after exec returns. Every request answers Ok, whatever
    // buttons it asked for.
    core::Answer show(QWidget* parent, const core::MessageRequest& request) override {
        texts << request.text;
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pixora"), request.text, QMessageBox::Ok, parent);
        QTimer::singleShot(150, &box, &QDialog::accept);
        box.exec();
        return core::Answer::Ok;
    }
    QStringList texts;
};

} // namespace

TEST_F(Quillsend, LooksAsDesignedKeepsItsPlaceAndSizesItsTabs) {
    // One all-blank row: the total must still read 0, so blank rows are not counted as targets.
    setTargets({{0, "", "", "", ""}});
    show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("MMS 발송 실행 란"));
    EXPECT_EQ(form->size(), QSize(742, 592));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(229, 241, 255));
    // The form goes to a fixed offset of (141, 48) from the main window's frame.
    const QPoint placed = frameOnServer(&mainWindow).topLeft() + QPoint(141, 48);
    EXPECT_TRUE(waitUntil([&] { return frameOnServer(form.get()).topLeft() == placed; }))
        << frameOnServer(form.get()).x() << "," << frameOnServer(form.get()).y();
    QStringList tabs;
    for (int i = 0; i < form->PageControl1->count(); ++i)
        tabs << form->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"발송관리", "발송대상", "정보관리"}));
    EXPECT_TRUE(form->mmResultLog->hasFocus());
    EXPECT_FALSE(form->btnLogout->isEnabled());
    EXPECT_FALSE(form->PanelWait->isVisible());
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral("0 / 2000 byte"));
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("삽입안함"));
    EXPECT_EQ(form->dtReserveIL->date(), QDate::currentDate());
    // Hours: the placeholder "시", then 09 to 23, wrapping to 00 to 08. That is 1 + 24 = 25
    // entries, and 23 sits at index 15 (09 at 1, plus 14). Minutes: the placeholder "분" plus
    // twelve five-minute steps from 00 to 55, 13 entries.
    QStringList hours, minutes;
    for (int i = 0; i < form->editReserveSi->count(); ++i)
        hours << form->editReserveSi->itemText(i);
    for (int i = 0; i < form->editReserveBun->count(); ++i)
        minutes << form->editReserveBun->itemText(i);
    EXPECT_EQ(hours.size(), 25);
    EXPECT_EQ(hours.mid(0, 3), (QStringList{"시", "09", "10"}));
    EXPECT_EQ(hours.mid(15, 3), (QStringList{"23", "00", "01"}));
    EXPECT_EQ(hours.last(), QStringLiteral("08"));
    EXPECT_EQ(minutes.size(), 13);
    EXPECT_EQ(minutes.mid(0, 3), (QStringList{"분", "00", "05"}));
    EXPECT_EQ(minutes.last(), QStringLiteral("55"));
    EXPECT_EQ(form->Targets->Total->text(), QStringLiteral("총자료수: 0")) << "the blank row is no target";
    QStringList titles;
    for (int c = 0; c < TargetModel::ColumnCount; ++c)
        titles << form->Targets->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"이름", "휴대폰번호", "발송완료"}));

    // usageTexts records which usage text was asked for: this button asks for 2, Button26 on the
    // targets tab for 4.
    click(form->btnSayong1);
    EXPECT_EQ(usageTexts, QList<int>{2});

    // Tabs set the window's outer size; the service pages widen only for a logged-in user.
    clickTab(1);
    // Tabs 1 and 2 give the same outer size, 750x626, because no user is logged in here.
    EXPECT_TRUE(waitForOuterSize(form.get(), {750, 626})) << outerSize(form.get()).width() << "x"
                                                          << outerSize(form.get()).height();
    EXPECT_TRUE(form->Targets->DBGrid1->hasFocus());
    clickTab(2);
    EXPECT_TRUE(waitForOuterSize(form.get(), {750, 626}));

    // Shown again, it keeps its place; the targets are counted anew.
    const QPoint moved = frameOnServer(form.get()).topLeft();
    form->hide();
    // Targets are replaced while hidden, and show() counts them afresh, giving 2.
    setTargets({{0, "가", "010-1", "", ""}, {0, "나", "010-2", "", ""}});
    show();
    EXPECT_TRUE(waitUntil([&] { return frameOnServer(form.get()).topLeft() == moved; }));
    EXPECT_EQ(form->Targets->Total->text(), QStringLiteral("총자료수: 2 "));
}

TEST_F(Quillsend, MessageCountsBytesMergesNamesAndStopsAtTheLimit) {
    show();
    // Each of the two syllables is 2 bytes in code page 949, plus space, H and i: 4 + 3 = 7. The
    // label now carries leading and trailing spaces, unlike the initial "0 / 2000 byte".
    type(form->MMsMessage, QStringLiteral("안녕 Hi"));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 7 / 2000 byte "));

    // The merge list appends the field on every choice and "삽입안함" takes every one out.
    for (int i = 0; i < 2; ++i) {
        // Each choice of index 1 appends "[이름]" again. The combo keeps showing the field, and the
        // cursor ends at the text's end.
        form->ComboBox2->setCurrentIndex(1);
        emit form->ComboBox2->activated(1);
    }
    EXPECT_EQ(form->MMsMessage->toPlainText(), QStringLiteral("안녕 Hi[이름][이름]"));
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("이름"));
    EXPECT_EQ(form->MMsMessage->textCursor().position(), form->MMsMessage->toPlainText().size());
    // Index 0 strips every merged field at once and leaves the typed text.
    form->ComboBox2->setCurrentIndex(0);
    emit form->ComboBox2->activated(0);
    EXPECT_EQ(form->MMsMessage->toPlainText(), QStringLiteral("안녕 Hi"));
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("삽입안함"));

    // A symbol is one character of two bytes, appended at the end.
    QLabel* star = form->PanelB->labels[11];
    ASSERT_EQ(star->text(), QStringLiteral("★"));
    click(star);
    EXPECT_EQ(form->MMsMessage->toPlainText(), QStringLiteral("안녕 Hi★"));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 9 / 2000 byte "));
    // All 50 symbols must be two bytes, so every symbol click adds exactly 2 to the counter.
    EXPECT_EQ(messaging::mms::SymbolPalette::symbols().size(), 50);
    for (const QString& symbol : messaging::mms::SymbolPalette::symbols())
        EXPECT_EQ(platform::cp949::byteLength(symbol), 2) << symbol.toStdString();

    // A paste past 2000 bytes keeps what fits, in whole characters; nothing more gets in after it.
    form->MMsMessage->moveCursor(QTextCursor::End);
    // From 9 bytes, 1000 two-byte syllables would add 2000. Only (2000 - 9) / 2 = 995 whole ones
    // fit: 9 + 1990 = 1999, one byte left.
    form->MMsMessage->insertPlainText(QString(1000, QChar(0xAC00)));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 1999 / 2000 byte "));
    EXPECT_TRUE(form->MMsMessage->toPlainText().startsWith(QStringLiteral("안녕 Hi★가가")));
    // One free byte cannot take a two-byte syllable, so it is dropped whole; the one-byte "x" fits
    // and reaches 2000.
    type(form->MMsMessage, QStringLiteral("나"));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 1999 / 2000 byte ")) << "half a character never";
    type(form->MMsMessage, QStringLiteral("x"));
    EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 2000 / 2000 byte "));
    EXPECT_TRUE(form->MMsMessage->toPlainText().endsWith(QStringLiteral("가x")));
}

// A merge that does not fit the message's 2000 bytes is refused whole: no stray "[" is left.
TEST_F(Quillsend, NameMergeThatDoesNotFitIsRefusedWhole) {
    show();
    struct Case {
        int syllables; // two bytes each
        bool merged;
    };
    // "[이름]" is 1 + 2 + 2 + 1 = 6 bytes. 998 syllables are 1996 bytes, and 1996 + 6 = 2002 is
    // refused. 997 are 1994 bytes, and 1994 + 6 = 2000 fits exactly.
    for (const Case c : {Case{998, false}, Case{997, true}}) {
        form->MMsMessage->setPlainText(QString(c.syllables, QChar(0xAC00)));
        const QString before = form->MMsMessage->toPlainText();
        // Only a refusal shows a box, so an Ok answer is queued just for that case; after it the
        // combo falls back to "삽입안함".
        if (!c.merged) messages.answer(core::Answer::Ok);
        form->ComboBox2->setCurrentIndex(1);
        emit form->ComboBox2->activated(1);
        const QString after = form->MMsMessage->toPlainText();
        if (c.merged) {
            EXPECT_EQ(after, before + QStringLiteral("[이름]"));
            EXPECT_EQ(form->MMsByte->text(), QStringLiteral(" 2000 / 2000 byte "));
            EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("이름"));
        } else {
            EXPECT_EQ(after, before) << "nothing of the merge is added";
            EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("삽입안함"));
            ASSERT_FALSE(messages.asked.isEmpty());
            EXPECT_TRUE(messages.asked.last().text.contains(QStringLiteral("[이름]")));
        }
    }
}

// Characters outside code page 949 would reach the service as "?": the boxes refuse them at once.
TEST_F(Quillsend, AccountBoxesRefuseCharactersOutsideCodePage949) {
    show();
    for (QLineEdit* box : {form->editUserID, form->editSubject, form->editCallbackNumber}) {
        // A fresh Ok per box. The emoji and the Devanagari letter are both dropped with exactly
        // one warning per box; QTRY_COMPARE lets it arrive through the event loop.
        messages.answer(core::Answer::Ok);
        const qsizetype asked = messages.asked.size();
        type(box, QStringLiteral("a😀bग"));
        EXPECT_EQ(box->text(), QStringLiteral("ab")) << box->objectName().toStdString();
        QTRY_COMPARE(messages.asked.size(), asked + 1);
        EXPECT_TRUE(messages.asked.last().text.contains(QStringLiteral("코드 페이지 949")));
    }
}

TEST_F(Quillsend, TargetTitlesHaveTheirExactColourAndThePasswordShowsStars) {
    storeAccount("tester", QStringLiteral("비번"));
    setTargets({{0, "하나", "0101", "", ""}});
    show();
    EXPECT_EQ(form->editPassword->displayText(), QStringLiteral("**"));
    clickTab(1);
    QHeaderView* titles = form->Targets->DBGrid1->horizontalHeader();
    const QImage painted = titles->grab().toImage();
    // Samples each title 4 px right of its section start and 3 px down, on the background rather
    // than the lettering; the colour must match exactly.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(painted.pixelColor(titles->sectionViewportPosition(column) + 4, 3), QColor(210, 222, 255))
            << "title " << column;
}

TEST_F(Quillsend, AccountBoxesAreStoredWhenLeftAndThePasswordOnlyThroughItsDialog) {
    storeAccount("tester", QStringLiteral("비번"));
    show();
    EXPECT_EQ(form->editUserID->text(), QStringLiteral("tester"));
    EXPECT_EQ(form->editPassword->text(), QStringLiteral("비번"));
    EXPECT_EQ(form->editPassword->echoMode(), QLineEdit::Password);

    // A box is stored when focus leaves it. The subject reaches the table only once focus moves to
    // the callback box, and the callback only once focus moves to the log.
    click(form->editSubject);
    type(form->editSubject, QStringLiteral("오늘의 소식"));
    click(form->editCallbackNumber);
    EXPECT_EQ(data::MsgUsrTable::read(db).value.smsJemok, QStringLiteral("오늘의 소식"));
    type(form->editCallbackNumber, QStringLiteral("02-123-4567"));
    click(form->mmResultLog);
    EXPECT_EQ(data::MsgUsrTable::read(db).value.smsCallback, QStringLiteral("02-123-4567"));

    // A click in the password box opens the dialog once; focus coming back does not open it again.
    int opened = 0;
    // Every 100 ms the timer looks for a modal password dialog, counts it and closes it with
    // Button2. Over 1200 ms it would catch a reopening, so opened == 1 shows that focus coming
    // back does not reopen it. Button2 leaves the password unchanged and asks nothing.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<messaging::TQuillsendPassForm*>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->Button2->click();
        }
    });
    closer.start(100);
    click(form->editPassword);
    QTest::qWait(1200);
    closer.stop();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(form->editPassword->text(), QStringLiteral("비번"));
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(Quillsend, AnotherCopyHoldingTheTablesLeavesTheAccountAsItWas) {
    storeAccount("tester", QStringLiteral("비번"), QStringLiteral("옛 제목"));
    db.close();
    ASSERT_TRUE(db.open().ok());
    show();
    // Starts a helper holding the tables of the same database file; while it runs, entering the
    // subject box shows the in-use message.
    OtherCopyEditing other;
    ASSERT_TRUE(other.start(DATA_EDIT_HOLDER, db.path()));

    {
        // A real box takes the focus from the window and gives it back: that is no new entry, so the
        // box does not bring itself back.
        ClosingBoxes boxes;
        // Real boxes are needed so focus truly leaves for a modal window and returns. Within 800
        // ms exactly one in-use text must appear, so the return of focus raised no second box.
        click(form->editSubject);
        QTest::qWait(800);
        EXPECT_EQ(boxes.texts, QStringList{data::kInUseMessagingMessage});
        // Puts the fixture's port back before boxes is destroyed, since ClosingBoxes never
        // unregisters itself.
        core::setMessagePort(&messages);
    }
    // While the other copy holds the tables, leaving the box stores nothing: after other.post()
    // the old subject remains and no message was asked.
    type(form->editSubject, QStringLiteral("새"));
    click(form->mmResultLog);
    ASSERT_TRUE(other.post());
    EXPECT_EQ(data::MsgUsrTable::read(db).value.smsJemok, QStringLiteral("옛 제목"));
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(Quillsend, TargetWalksSelectAndTheRangeDeleteRemoves) {
    // Row 2 has no phone number; row 3's last field "True" shows as checked in the sent column.
    setTargets({{0, "가", "010-1111", "", ""},
                {0, "나", "02-555-1234", "", ""},
                {0, "다", "", "", ""},
                {0, "라", "011-2222", "", "True"}});
    show();
    clickTab(1);
    auto& tab = *form->Targets;
    EXPECT_EQ(tab.model()->data(tab.model()->index(3, TargetModel::BsCheck), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(tab.model()->data(tab.model()->index(0, TargetModel::BsCheck), Qt::CheckStateRole), Qt::Unchecked);

    // Button21 selects rows 1 and 2 and runs the progress bar to the row count, 4. Button22
    // selects the sent row 3. Button24 then clears the selection.
    click(tab.Button21);
    EXPECT_EQ(selectedTargetRows(), (QList<int>{1, 2}));
    EXPECT_EQ(tab.Progress2->value(), 4);
    click(tab.Button22);
    EXPECT_EQ(selectedTargetRows(), (QList<int>{3}));
    click(tab.Button24);
    EXPECT_TRUE(selectedTargetRows().isEmpty());
    // With nothing selected, Button24 and the delete Button23 both warn with the same text, so one
    // Ok is queued for each.
    messages.answer(core::Answer::Ok);
    messages.answer(core::Answer::Ok);
    click(tab.Button24);
    click(tab.Button23);
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("앗! 개별/범위선택된 자료가 없습니다!")));

    // No keeps every row and still counts them anew.
    click(tab.Button21);
    // No to the delete question keeps all four rows, yet the total is still recounted, in the
    // trailing-space format.
    messages.answer(core::Answer::No);
    click(tab.Button23);
    EXPECT_EQ(targets().size(), 4);
    EXPECT_EQ(tab.Total->text(), QStringLiteral("총자료수: 4 "));
    click(tab.Button21);
    // Yes removes the selected rows 1 and 2, leaving 가 and 라, and clears the selection.
    messages.answer(core::Answer::Yes);
    click(tab.Button23);
    QStringList left;
    for (const auto& row : targets())
        left << row.name;
    EXPECT_EQ(left, (QStringList{"가", "라"}));
    EXPECT_EQ(tab.Total->text(), QStringLiteral("총자료수: 2 "));
    EXPECT_TRUE(selectedTargetRows().isEmpty());

    // Button25 asks first; Yes sets every row's sent flag to "False", and the model then shows it
    // unchecked.
    messages.answer(core::Answer::Yes);
    click(tab.Button25);
    for (const auto& row : targets())
        EXPECT_EQ(row.bsCheck, QStringLiteral("False")) << row.name.toStdString();
    EXPECT_EQ(tab.model()->data(tab.model()->index(1, TargetModel::BsCheck), Qt::CheckStateRole), Qt::Unchecked);

    click(tab.Button26);
    EXPECT_EQ(usageTexts, QList<int>{4});
    // Button27 hides the form.
    click(tab.Button27);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Quillsend, TemplatesAreSavedUsedAndDeleted) {
    show();
    // Each save appends a template; the table keeps saving order and the panel makes the newest
    // current.
    for (const QString& text : {QStringLiteral("첫째 글"), QStringLiteral("[이름]님 둘째 글")}) {
        form->MMsMessage->setPlainText(text);
        click(form->btnSaveMMS);
    }
    auto& panel = *form->DBCtrlGrid2;
    ASSERT_EQ(panel.count(), 2);
    EXPECT_EQ(panel.currentRow(), 1) << "the newest is current";
    QStringList stored;
    for (const auto& row : data::MsgMmsTable::list(db).value)
        stored << row.memo;
    EXPECT_EQ(stored, (QStringList{"첫째 글", "[이름]님 둘째 글"}));

    form->MMsMessage->clear();
    const QRect second = panel.visualItemRect(panel.item(1));
    // The click selects the item and the double click loads its text; a text holding "[이름]" also
    // sets the merge combo to that field.
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(panel.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(form->MMsMessage->toPlainText(), QStringLiteral("[이름]님 둘째 글"));
    EXPECT_EQ(form->ComboBox2->currentText(), QStringLiteral("이름"));

    // MenuItem1Click deletes the current template after an OkCancel question. Cancel keeps both,
    // and Ok removes row 0 from table and panel. asked[0] is the cancelled attempt's question.
    panel.setCurrentRow(0);
    messages.answer(core::Answer::Cancel);
    panel.MenuItem1Click();
    EXPECT_EQ(data::MsgMmsTable::list(db).value.size(), 2);
    messages.answer(core::Answer::Ok);
    panel.MenuItem1Click();
    ASSERT_EQ(data::MsgMmsTable::list(db).value.size(), 1);
    EXPECT_EQ(data::MsgMmsTable::list(db).value[0].memo, QStringLiteral("[이름]님 둘째 글"));
    EXPECT_EQ(panel.count(), 1);
    EXPECT_EQ(messages.asked[0].text, QStringLiteral("정말 삭제하시겠습니까?"));
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::OkCancel);
}

TEST(SendRules, ReservationTimesAndTextsTheRecordsCannotCarry) {
    using namespace messaging::mms;
    // The field is date, hour and minute with seconds 00. A placeholder hour or minute gives an
    // empty QString, meaning no reservation. nullopt marks a value that cannot be a time: a
    // one-digit "7", 24, minute 60 or "1a".
    const QDate day(2026, 12, 13);
    const struct {
        const char* hour;
        const char* minute;
        std::optional<QString> field;
    } times[] = {
        {"시", "30", QString()},        {"10", "분", QString()},        {"10", "30", "20261213103000"},
        {"00", "55", "20261213005500"}, {"7", "30", std::nullopt},      {"24", "00", std::nullopt},
        {"23", "60", std::nullopt},     {"1a", "00", std::nullopt},
    };
    for (const auto& t : times)
        EXPECT_EQ(reserveTime(day, QString::fromUtf8(t.hour), QString::fromUtf8(t.minute)), t.field)
            << t.hour << ":" << t.minute;

    // Whole characters only, a surrogate pair included.
    EXPECT_EQ(leftBytes(QStringLiteral("가나다"), 5), QStringLiteral("가나"));
    EXPECT_EQ(leftBytes(QStringLiteral("a😀b"), 1), QStringLiteral("a"));

    const QList<data::TargetRow> one = {{1, QStringLiteral("홍길동"), "010-1", "", ""}};
    // nullopt means everything fits. The problem cases are an emoji in the text, a 31-digit
    // callback against a 30-digit limit, and a name of 26 syllables (52 bytes), reported with its
    // 1-based row.
    EXPECT_EQ(limitProblem({QStringLiteral("제목"), "0212345678", QStringLiteral("[이름]님"), {}}, one), std::nullopt);
    const auto emoji = limitProblem({QStringLiteral("제목"), "02", QStringLiteral("웃음 😀"), {}}, one);
    ASSERT_TRUE(emoji);
    EXPECT_TRUE(emoji->startsWith(QStringLiteral("앗! 메시지에 보낼 수 없는 글자가 있습니다..!")));
    const auto callback = limitProblem({QStringLiteral("제목"), QString(31, QLatin1Char('1')), "x", {}}, one);
    ASSERT_TRUE(callback);
    EXPECT_TRUE(callback->contains(QStringLiteral("30 자리까지")));
    const auto name = limitProblem({"s", "02", "x", {}}, {{1, QString(26, QChar(0xAC00)), "010", "", ""}});
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->startsWith(QStringLiteral("앗! 발송대상 1 번째 자료(")));
    EXPECT_TRUE(name->contains(QStringLiteral("이름이 너무 깁니다")));
}
