// The send run of the MMS window: the checks before it and one message per target.
#include "messaging/mms/SendRules.h"
#include "messaging/mms/TQuillsendForm.h"
#include "messaging/mms/TargetModel.h"
#include "messaging/mms/TargetsTab.h"

#include "messaging/Scrambler.h"
#include "messaging/XroshotSDK.h"

#include "core/MessagePort.h"
#include "core/WaitCursor.h"
#include "data/MessagingTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace messaging::mms {

namespace {

// Shown when a target row already carries the sent mark "True", which runSend sets after each
// accepted message.
const QString kSentRowsExist = QStringLiteral(
    "앗! 발송완료 자료가 있습니다.\n\r \n\r또 발송하면 안될 경우라면 먼저 발송대상 란에서 발송완료 자료를 모두 "
    "제거하십시오.\n\r \n\r또 발송해도 되는 경우라면 먼저 발송대상 란에서 첵크 표시를 모두 없애십시오.");
const QString kNoNumber = QStringLiteral(
    "앗! 발송할 휴대폰 번호가 없습니다..!\n\r \n\r먼저 발송대상 란에서 [번호점검] 버튼을 누른 후\n\r휴대폰 번호가 "
    "없는 자료(들)을 삭제하십시오.");

// The item texts in list order, which MMsButtonClick fills with the paths the file dialog
// returned.
QStringList imageList(const QListWidget* files) {
    QStringList paths;
    for (int i = 0; i < files->count(); ++i)
        paths << files->item(i)->text();
    return paths;
}

} // namespace

// The run starts only when every check passes and the user answers Yes.
void TQuillsendForm::btnSendMMSClick() {
    if (!sendChecks()) return;
    runSend();
}

// Each refusal shows one message box and stops at the first problem. A failed table read goes
// through report(), which may stay silent when the error carries no text. The targets table is
// read twice: once for sent marks, once for the rows.
bool TQuillsendForm::sendChecks() {
    auto refuse = [this](const QString& text) {
        core::showMessage(this, text);
        return false;
    };
    // A missing image only raises the notice panel and does not stop the send. The panel is hidden
    // again on a No answer, at the end of runSend, or when images are chosen.
    if (MMxFiles->count() == 0) {
        PanelWait->setText(QStringLiteral("이미지 비선택 상태임"));
        PanelWait->show();
    }
    // Compares against the exact label text targetCountText gives for the blank row, so the label
    // must be current; FormShow sets it.
    if (Targets->Total->text() == QStringLiteral("총자료수: 0"))
        return refuse(QStringLiteral("앗! 발송대상 자료/번호가 없습니다..!"));
    const data::Outcome<bool> sentRows = data::Member2Table::containsBsCheck(db_, QStringLiteral("True"));
    if (!report(sentRows.result)) return false;
    if (sentRows.value) return refuse(kSentRowsExist);
    if (editUserID->text().isEmpty()) return refuse(QStringLiteral("앗! 회원아이디가 입력되지 않았습니다..!"));
    if (editPassword->text().isEmpty()) return refuse(QStringLiteral("앗! 비밀번호가 입력되지 않았습니다..!"));
    if (editSubject->text().isEmpty()) return refuse(QStringLiteral("앗! 발신제목이 입력되지 않았습니다..!"));
    if (editCallbackNumber->text().isEmpty())
        return refuse(QStringLiteral("앗! 회신번호가 입력되지 않았습니다..!"));
    const data::Outcome<QList<data::TargetRow>> targets = data::Member2Table::list(db_);
    if (!report(targets.result)) return false;
    // The phone number test looks at the first row of the list only.
    if (targets.value.isEmpty() || targets.value[0].hp.isEmpty()) return refuse(kNoNumber);
    if (MMsMessage->toPlainText().isEmpty()) return refuse(QStringLiteral("앗! 문자발송 내용이 없습니다..!"));
    if (!loggedIn()) return refuse(QStringLiteral("앗! 접속이 안되어 있습니다..!\n\r \n\r먼저 로그인을 하십시오."));
    // What the send records cannot carry is refused here, before anything goes out.
    if (!reserveTime(dtReserveIL->date(), editReserveSi->currentText(), editReserveBun->currentText()))
        return refuse(QStringLiteral("앗! 전송시간이 올바르지 않습니다..!\n\r \n\r시는 00부터 23까지, 분은 00부터 "
                                     "59까지 두 자리로 고르십시오."));
    // Built from the same widgets runSend reads later, so the limits checked here match what the
    // records will carry.
    const Draft draft{editSubject->text(), DigitsOnly(editCallbackNumber->text()), MMsMessage->toPlainText(),
                      imageList(MMxFiles)};
    if (const std::optional<QString> problem = limitProblem(draft, targets.value)) return refuse(*problem);
    // Any answer but Yes, closing the box included, cancels the run.
    if (core::showMessage(this, QStringLiteral("정말 발송을 실행하시겠습니까?"), core::Icon::Question,
                          core::Buttons::YesNo) != core::Answer::Yes) {
        PanelWait->hide();
        return false;
    }
    return true;
}

// Reads the widgets and the table again rather than taking what sendChecks saw.
void TQuillsendForm::runSend() {
    core::WaitCursor wait;
    PanelWait->setText(QStringLiteral("발송 처리중입니다..!"));
    PanelWait->show();
    PanelWait->repaint();
    int successes = 0;
    int failures = 0;

    // Subject, callback, reservation and images are filled once and shared by every message. Only
    // the recipient and the message text change per target.
    SendRecord record{};
    record.Kind = 2;
    FillField(record.Subject, editSubject->text());
    FillField(record.CallbackNumber, DigitsOnly(editCallbackNumber->text()));
    FillField(record.ReserveTime,
              reserveTime(dtReserveIL->date(), editReserveSi->currentText(), editReserveBun->currentText())
                  .value_or(QString()));
    // Paths stop at kMaxImages, and a path FillField refuses is skipped, so Count can be below the
    // list size. With no image a null list goes to the send call.
    AttachmentList images{};
    const QStringList paths = imageList(MMxFiles);
    for (const QString& path : paths)
        if (images.Count < kMaxImages && FillField(images.Paths[images.Count], kPathBytes, path)) ++images.Count;

    const QList<data::TargetRow> targets = data::Member2Table::list(db_).value;
    Progress1->setValue(0);
    // At least 1, because a progress bar whose minimum and maximum are both 0 turns into a busy
    // indicator.
    Progress1->setMaximum(std::max<int>(1, targets.size()));
    const auto message = std::make_unique<char[]>(kMessageBytes); // zeroed once, as the records expect
    std::fill_n(message.get(), kMessageBytes, '\0');
    const QString text = MMsMessage->toPlainText();
    int stoppedAt = -1;
    // Each pass holds the Member2 table, sends, then posts or cancels, so the table is never held
    // across two targets.
    for (int i = 0; i < targets.size(); ++i) {
        const data::TargetRow& target = targets[i];
        // The targets are held before each message goes out, so that an accepted message is always
        // marked: another copy of the program holding the table stops the run instead.
        if (const data::Result held = db_.beginEdit(data::Table::Member2); !held.ok()) {
            report(held);
            stoppedAt = i;
            break;
        }
        RecipientRecord to{};
        FillField(to.Name, target.name);
        FillField(to.Hp, target.hp);
        record.RecipientCount = 1;
        record.Recipients = &to;
        // Only a message holding the place holder is merged; for example, "[이름] 님" for a target
        // named X becomes "X 님".
        FillField(message.get(), kMessageBytes, text.contains(kNamePlaceholder) ? mergeName(text, target.name) : text);
        record.Message = message.get();
        ResultRecord result{};
        // A zero return counts as accepted. Any other return logs the library's text for this
        // target and the run goes on.
        if (XroshotSend(&record, images.Count > 0 ? &images : nullptr, &result) == 0) {
            ++successes;
            data::Result marked = data::Member2Table::setBsCheck(db_, target.mast, QStringLiteral("True"));
            if (marked.ok()) marked = db_.post();
            if (!marked.ok()) {
                db_.cancel();
                report(marked);
                appendLog(QStringLiteral("%1(%2): 발송은 접수되었으나 발송완료 표시를 저장하지 못했습니다.")
                              .arg(target.name, target.hp));
                // i + 1 because this target did go out. When it is the last row, stoppedAt equals
                // the row count and no stop line is logged.
                stoppedAt = i + 1;
                break;
            }
        } else {
            db_.post(); // nothing was changed: this only lets go of the table
            ++failures;
            appendLog(QStringLiteral("%1(%2): %3").arg(target.name, target.hp, FieldText(result.Text)));
        }
        // Painted while the next call waits for its gateway: the library keeps repainting during a
        // call and holds back clicks, keys and delivery reports until the run is over.
        Progress1->setValue(i + 1);
    }
    // A value of -1 means every row was tried.
    if (stoppedAt >= 0 && stoppedAt < targets.size())
        appendLog(QStringLiteral("발송을 멈추었습니다. %1 번째 자료부터는 보내지 않았습니다.").arg(stoppedAt + 1));
    PanelWait->hide();
    // Disarmed after each run: sending again needs the prepare button first.
    btnSendMMS->setEnabled(false);
    // Reloaded so the grid shows the sent marks just stored.
    Targets->reload();
    appendLog(QStringLiteral("이미지 발송을 실행하였습니다(성공: %1, 실패: %2) ★★★").arg(successes).arg(failures));
}

// Handles the reports that the constructor's connection routes here. A failure text is cut to 1024
// code page 949 bytes before it is shown.
void TQuillsendForm::NewWindowProc(const ResultRecord& record) {
    if (record.Code == 0) {
        core::showMessage(this, QStringLiteral("발송 성공 (Non-blocking, window message callback)"), core::Icon::None);
        return;
    }
    core::showMessage(this,
                      QStringLiteral("발송 실패 (Non-blocking, window message callback) : ") +
                          leftBytes(FieldText(record.Text), 1024),
                      core::Icon::None);
}

} // namespace messaging::mms
