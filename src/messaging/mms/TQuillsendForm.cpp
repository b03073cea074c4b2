/*
 * Builds the MMS window from three pages (sending, targets, service pages) and wires its buttons,
 * boxes and library reports to the handlers here and to the send run. The login state is held only
 * as the disabled state of the login button; the send checks, image choice and service page width
 * all read it. The three account boxes hold the MsgUsr row while one of them has the focus, and
 * they store it when the focus really leaves or the window closes. The message box and account
 * boxes are cut to their code page 949 byte limits as they are edited, and the merge drop-down
 * follows whether the name place holder is in the message. Each show through the program reloads
 * the date, account fields, templates and target count.
 */
#include "messaging/mms/TQuillsendForm.h"

#include "messaging/GatewaySettings.h"
#include "messaging/KeepToCodePage949.h"
#include "messaging/PasswordStore.h"
#include "messaging/TQuillsendPassForm.h"
#include "messaging/XroshotSDK.h"
#include "messaging/mms/HintedButton.h"
#include "messaging/mms/SendRules.h"
#include "messaging/mms/SymbolPalette.h"
#include "messaging/mms/TargetModel.h"
#include "messaging/mms/TargetsTab.h"
#include "messaging/mms/TemplatesPanel.h"

#include "controls/TCustomPageControles.h"
#include "controls/TCustomTabSheetes.h"
#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "data/MessagingTables.h"
#include "data/Schema.h"
#include "platform/Cp949.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace messaging::mms {

namespace {

// The dialog's client size; with the default 8 × 34 frame this gives the 750 × 626 outer size.
constexpr QSize kClientSize{742, 592};
// Outer sizes for setOuterSize: 750 × 626 on every page, except the service page, which is 940
// wide once logged in.
constexpr int kOuterWidth = 750, kOuterHeight = 626, kWideOuterWidth = 940;
// Frame of a window whose frame the desktop has not told yet.
constexpr QSize kDefaultFrame{kOuterWidth - 742, kOuterHeight - 592};

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

} // namespace

// Every widget is built here, but no data is loaded; FormShow does that on each show. The
// fixed-size hint keeps the user from resizing the window, while setOuterSize changes the size per
// page.
TQuillsendForm::TQuillsendForm(data::Database& db, QuillsendHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , db_(db)
    , hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("QuillsendForm"));
    setWindowTitle(QStringLiteral("MMS 발송 실행 란"));
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(229, 241, 255));
    setPalette(look);

    // The pages are added in tab order; PageControl1Change tells them apart by the sheet pointers,
    // not by fixed indexes.
    PageControl1 = new TPageControles(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto makeSheet = [this](const QString& caption, QWidget* content) {
        auto* sheet = new TTabSheetes(caption, PageControl1);
        sheet->setTabColor(QColor(229, 241, 255));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(content);
        return sheet;
    };
    TabSheet1 = makeSheet(QStringLiteral("발송관리"), buildSendTab());
    Targets = new TargetsTab(db_, this);
    TabSheet2 = makeSheet(QStringLiteral("발송대상"), Targets);
    TabSheet3 = makeSheet(QStringLiteral("정보관리"), buildPagesTab());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl1);
    connect(PageControl1, &TCustomPageControles::Change, this, &TQuillsendForm::PageControl1Change);

    connect(Targets, &TargetsTab::closeRequested, this, &TQuillsendForm::btnCloseClick);
    connect(Targets, &TargetsTab::usageTextRequested, this, [this](int number) {
        if (hooks_.showUsageText) hooks_.showUsageText(number);
    });
    // Only reports for this window under kCallbackMessage are handled, the pair that btnLoginClick
    // registers with the library.
    connect(&XroshotCallbacks::instance(), &XroshotCallbacks::resultArrived, this,
            [this](QObject* window, quint32 message, const ResultRecord& record) {
                // Reports reach the window only while it is open.
                if (window == this && message == kCallbackMessage && isVisible()) NewWindowProc(record);
            });
}

TQuillsendForm::~TQuillsendForm() = default;

QWidget* TQuillsendForm::buildSendTab() {
    auto* tab = new QWidget(this);
    editUserID = new QLineEdit(tab);
    editUserID->setObjectName(QStringLiteral("editUserID"));
    // The password box is read-only and filtered: any entry goes through TQuillsendPassForm, which
    // eventFilter opens.
    editPassword = new QLineEdit(tab);
    editPassword->setObjectName(QStringLiteral("editPassword"));
    editPassword->setEchoMode(QLineEdit::Password);
    editPassword->setReadOnly(true); // typed only in the password dialog
    editPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // '*' for each
    editPassword->installEventFilter(this);
    mmResultLog = new QPlainTextEdit(tab);
    mmResultLog->setObjectName(QStringLiteral("mmResultLog"));
    mmResultLog->setReadOnly(true);
    mmResultLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmResultLog->setStyleSheet(QStringLiteral("QPlainTextEdit { color: blue; }"));
    mmResultLog->setMaximumHeight(110);
    Progress1 = new QProgressBar(tab);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setTextVisible(false);
    Progress1->setMaximumHeight(14);
    btnLogin = hintedButton(QStringLiteral("로그인"), QStringLiteral("크로샷 로그인"), tab);
    btnLogout = hintedButton(QStringLiteral("로그아웃"), QStringLiteral("크로샷 로그아웃"), tab);
    btnLogout->setEnabled(false);
    btnKtGaib = hintedButton(QStringLiteral("회원가입"), QStringLiteral("크로샷 회원가입"), tab);
    btnFaxSusin = hintedButton(QStringLiteral("팩스수신"), QStringLiteral("팩시밀리 수신하기"), tab);
    btnSayong1 = hintedButton(QStringLiteral("설명서"), QStringLiteral("이곳 란 설명서"), tab);
    btnClose = hintedButton(QStringLiteral("화면닫기"), QStringLiteral("화면 닫기"), tab);
    PanelWait = new QLabel(QStringLiteral("발송 처리중입니다..!"), tab);
    PanelWait->setObjectName(QStringLiteral("PanelWait"));
    PanelWait->setAlignment(Qt::AlignCenter);
    PanelWait->setAutoFillBackground(true);
    PanelWait->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255, 255, 128); border: 1px solid gray; }"));
    PanelWait->setMinimumHeight(24);
    PanelWait->hide();
    editSubject = new QLineEdit(tab);
    editSubject->setObjectName(QStringLiteral("editSubject"));
    editCallbackNumber = new QLineEdit(tab);
    editCallbackNumber->setObjectName(QStringLiteral("editCallbackNumber"));
    // The user id and callback take their widths from the MsgUsr schema, and the subject takes the
    // record limit of 67 bytes.
    bindAccountField(editUserID, data::widths::kMsgUsrMyId);
    bindAccountField(editSubject, kSubjectLimitBytes);
    bindAccountField(editCallbackNumber, data::widths::kMsgUsrSmsCallback);

    dtReserveIL = new QDateEdit(QDate::currentDate(), tab);
    dtReserveIL->setObjectName(QStringLiteral("dtReserveIL"));
    dtReserveIL->setCalendarPopup(true);
    dtReserveIL->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtReserveIL->setMinimumWidth(dtReserveIL->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) +
                                 44);
    // The hour box is editable, so any text can be typed; reserveTime turns away what is not an
    // hour.
    editReserveSi = new QComboBox(tab);
    editReserveSi->setObjectName(QStringLiteral("editReserveSi"));
    editReserveSi->setEditable(true);
    // The title entry comes first; while it shows, reserveTime gives an empty field, meaning send
    // at once.
    editReserveSi->addItem(QStringLiteral("시"));
    // h runs from 9 to 32, and h % 24 makes the list 09 to 23 followed by 00 to 08, 24 hours in
    // all.
    for (int h = 9; h < 33; ++h)
        editReserveSi->addItem(QStringLiteral("%1").arg(h % 24, 2, 10, QLatin1Char('0')));
    editReserveBun = new QComboBox(tab);
    editReserveBun->setObjectName(QStringLiteral("editReserveBun"));
    editReserveBun->setEditable(true);
    editReserveBun->addItem(QStringLiteral("분"));
    // Minutes in steps of five, 00 to 55 (12 entries); any other minute can still be typed.
    for (int m = 0; m < 60; m += 5)
        editReserveBun->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));

    // The prepare button only arms btnSendMMS, and each run disarms it again.
    btnSendMMSrd = hintedButton(QStringLiteral("발송준비"), QStringLiteral("발송 준비"), tab);
    btnSendMMS = hintedButton(QStringLiteral("발송실행"), QStringLiteral("MMS 발송실행"), tab);

    connect(btnLogin, &QPushButton::clicked, this, &TQuillsendForm::btnLoginClick);
    connect(btnLogout, &QPushButton::clicked, this, &TQuillsendForm::btnLogoutClick);
    // The sign-up and fax pages open in the browser on the third page, so that page is brought up
    // first.
    connect(btnKtGaib, &QPushButton::clicked, this, [this] {
        PageControl1->setCurrentWidget(TabSheet3);
        openSignUp();
    });
    connect(btnFaxSusin, &QPushButton::clicked, this, [this] {
        PageControl1->setCurrentWidget(TabSheet3);
        openServicePage(QStringLiteral("/MessageReceive.jsp"));
    });
    connect(btnSayong1, &QPushButton::clicked, this, [this] {
        if (hooks_.showUsageText) hooks_.showUsageText(2);
    });
    connect(btnClose, &QPushButton::clicked, this, &TQuillsendForm::btnCloseClick);
    connect(btnSendMMSrd, &QPushButton::clicked, this, &TQuillsendForm::btnSendMMSrdClick);
    connect(btnSendMMS, &QPushButton::clicked, this, &TQuillsendForm::btnSendMMSClick);

    auto* account = new QHBoxLayout;
    account->addWidget(label(QStringLiteral("크로샷 아이디 : "), tab));
    account->addWidget(editUserID);
    account->addWidget(label(QStringLiteral("비밀번호 : "), tab));
    account->addWidget(editPassword);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnLogin, btnLogout, btnKtGaib, btnFaxSusin, btnSayong1, btnClose})
        buttons->addWidget(b);
    auto* subject = new QHBoxLayout;
    subject->addWidget(label(QStringLiteral("발신제목 :"), tab));
    subject->addWidget(editSubject, 3);
    subject->addWidget(label(QStringLiteral("회신번호 :"), tab));
    subject->addWidget(editCallbackNumber, 2);
    auto* when = new QHBoxLayout;
    when->addWidget(label(QStringLiteral("전송시간 :"), tab));
    when->addWidget(dtReserveIL);
    when->addWidget(editReserveSi);
    when->addWidget(editReserveBun);
    when->addStretch();
    when->addWidget(btnSendMMSrd);
    when->addWidget(btnSendMMS);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(account);
    layout->addWidget(label(QStringLiteral("알림패널 :"), tab));
    layout->addWidget(mmResultLog);
    layout->addWidget(Progress1);
    layout->addLayout(buttons);
    layout->addWidget(PanelWait);
    layout->addLayout(subject);
    layout->addLayout(when);
    PageControl2 = new QTabWidget(tab);
    PageControl2->addTab(buildMessageTab(), QStringLiteral("긴 문자 / 이미지 발송"));
    layout->addWidget(PageControl2, 1);
    return tab;
}

QWidget* TQuillsendForm::buildMessageTab() {
    auto* tab = new QWidget(this);
    MMxFiles = new QListWidget(tab);
    MMxFiles->setObjectName(QStringLiteral("MMxFiles"));
    // Two text lines high plus 10 pixels.
    MMxFiles->setFixedHeight(MMxFiles->fontMetrics().height() * 2 + 10);
    MMxFiles->setToolTip(QStringLiteral("더블 클릭하면 선택한 이미지를 모두 지웁니다"));
    MMsButton = hintedButton(QStringLiteral("…"), QStringLiteral("이미지 선택"), tab);
    MMsButton->setFixedWidth(32);
    MMsMessage = new QPlainTextEdit(tab);
    MMsMessage->setObjectName(QStringLiteral("MMsMessage"));
    MMsMessage->setFixedWidth(168);
    // The count starts at 0 bytes; MMsMessageChange rewrites it on each edit.
    MMsByte = new QLabel(QStringLiteral("0 / 2000 byte"), tab);
    MMsByte->setObjectName(QStringLiteral("MMsByte"));
    MMsByte->setToolTip(QStringLiteral("작성 문자 수"));
    MMsByte->setFrameShape(QFrame::Panel);
    MMsByte->setFrameShadow(QFrame::Sunken);
    MMsByte->setAlignment(Qt::AlignCenter);
    ComboBox2 = new QComboBox(tab);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The text of index 1 is the one ComboBox2CloseUp wraps in brackets, giving the name place
    // holder.
    ComboBox2->addItems({QStringLiteral("삽입안함"), QStringLiteral("이름")});
    btnSaveMMS = hintedButton(QStringLiteral("문자저장"), QStringLiteral("메시지 저장"), tab);
    PanelB = new SymbolPalette(tab);
    DBCtrlGrid2 = new TemplatesPanel(db_, tab);

    connect(MMxFiles, &QListWidget::itemDoubleClicked, this, &TQuillsendForm::MMxFilesDblClick);
    connect(MMsButton, &QPushButton::clicked, this, &TQuillsendForm::MMsButtonClick);
    connect(MMsMessage, &QPlainTextEdit::textChanged, this, &TQuillsendForm::MMsMessageChange);
    connect(ComboBox2, &QComboBox::activated, this, &TQuillsendForm::ComboBox2CloseUp);
    connect(btnSaveMMS, &QPushButton::clicked, this, &TQuillsendForm::btnSaveMMSClick);
    // A symbol is always added at the end of the message, wherever the caret was.
    connect(PanelB, &SymbolPalette::symbolChosen, this, [this](const QString& symbol) {
        MMsMessage->moveCursor(QTextCursor::End);
        MMsMessage->insertPlainText(symbol);
    });
    // A template replaces the whole message; MMsMessageChange then recounts it and cuts it to 2000
    // bytes.
    connect(DBCtrlGrid2, &TemplatesPanel::templateChosen, this, [this](const QString& memo) {
        MMsMessage->setPlainText(memo);
        MMsMessage->setFocus();
    });

    auto* files = new QHBoxLayout;
    files->addWidget(label(QStringLiteral("이미지 파일 :"), tab));
    files->addWidget(MMxFiles, 1);
    files->addWidget(MMsButton, 0, Qt::AlignTop);
    auto* merge = new QHBoxLayout;
    merge->addWidget(label(QStringLiteral("머지 :"), tab));
    merge->addWidget(ComboBox2, 1);
    auto* message = new QVBoxLayout;
    message->addWidget(MMsMessage, 1);
    message->addWidget(MMsByte);
    message->addLayout(merge);
    message->addWidget(btnSaveMMS);
    auto* body = new QHBoxLayout;
    body->addLayout(message);
    body->addWidget(PanelB, 0, Qt::AlignTop);
    body->addWidget(DBCtrlGrid2, 0, Qt::AlignTop);
    body->addStretch();
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(files);
    layout->addLayout(body, 1);
    return tab;
}

QWidget* TQuillsendForm::buildPagesTab() {
    auto* tab = new QWidget(this);
    PanelWeb = new QWidget(tab);
    PanelWeb->setObjectName(QStringLiteral("PanelWeb"));
    auto* web = new QVBoxLayout(PanelWeb);
    web->setContentsMargins(0, 0, 0, 0);
    // Without a makeBrowser hook the page stays empty, WebBrowser1 stays null, and openServicePage
    // does nothing.
    if (hooks_.makeBrowser) {
        WebBrowser1 = hooks_.makeBrowser(PanelWeb);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        web->addWidget(WebBrowser1);
    }
    btnKtGaib2 = hintedButton(QStringLiteral("회원가입"), QStringLiteral("크로샷 회원가입"), tab);
    btnYogum = hintedButton(QStringLiteral("요금조회"), QStringLiteral("사용요금 조회"), tab);
    btnOpenUrl = hintedButton(QStringLiteral("발송내역"), QStringLiteral("발송내역 열람"), tab);
    btnHamyunBig = hintedButton(QStringLiteral("화면크게"), QStringLiteral("화면크기 최대화"), tab);
    btnSayongMms = hintedButton(QStringLiteral("사용안내"), QStringLiteral("프로그램 사용안내"), tab);
    btnSayong3 = hintedButton(QStringLiteral("설명서"), QStringLiteral("이곳 란 설명서"), tab);
    btnClose2 = hintedButton(QStringLiteral("화면닫기"), QStringLiteral("화면 닫기"), tab);
    connect(btnKtGaib2, &QPushButton::clicked, this, &TQuillsendForm::openSignUp);
    connect(btnYogum, &QPushButton::clicked, this,
            [this] { openServicePage(QStringLiteral("/MyUseList.jsp")); });
    connect(btnOpenUrl, &QPushButton::clicked, this,
            [this] { openServicePage(QStringLiteral("/MessageList.jsp")); });
    connect(btnHamyunBig, &QPushButton::clicked, this, &TQuillsendForm::btnHamyunBigClick);
    connect(btnSayongMms, &QPushButton::clicked, this, [this] {
        if (hooks_.showUsageText) hooks_.showUsageText(5);
    });
    connect(btnSayong3, &QPushButton::clicked, this, [this] {
        if (hooks_.showUsageText) hooks_.showUsageText(3);
    });
    connect(btnClose2, &QPushButton::clicked, this, &TQuillsendForm::btnCloseClick);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {btnKtGaib2, btnYogum, btnOpenUrl, btnHamyunBig, btnSayongMms, btnSayong3, btnClose2})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelWeb, 1);
    layout->addLayout(buttons);
    return tab;
}

// Puts one account box under the focus filter, which holds the account row, and under its byte
// limit.
void TQuillsendForm::bindAccountField(QLineEdit* edit, int byteLimit) {
    edit->installEventFilter(this);
    KeepToCodePage949(edit); // first, so the width below is counted on what is kept
    // The field's width in bytes: typing or pasting past it keeps what fits, whole characters only.
    connect(edit, &QLineEdit::textEdited, this, [edit, byteLimit] {
        const QString text = edit->text();
        if (platform::cp949::byteLength(text) <= byteLimit) return;
        // For example, with a limit of 10, "가나다라마" (10 bytes) and "바" typed after "다": the text
        // after the caret, "라마", is 4 bytes, so the part before is cut to 6 bytes ("가나다"). The
        // typed character is dropped and the caret stays at 3.
        const int cursor = edit->cursorPosition();
        const QString after = text.mid(cursor);
        const QString before = leftBytes(
            text.left(cursor), std::max<int>(0, byteLimit - int(platform::cp949::byteLength(after))));
        edit->setText(before + after);
        edit->setCursorPosition(int(before.size()));
    });
}

void TQuillsendForm::appendLog(const QString& lines) {
    mmResultLog->appendPlainText(lines);
}

// Logged in means the login button is disabled; btnLoginClick and btnLogoutClick are the only code
// that flips it.
bool TQuillsendForm::loggedIn() const {
    return !btnLogin->isEnabled();
}

void TQuillsendForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window; only a show by the program reloads the data.
    if (!event->spontaneous()) FormShow();
}

// The date resets to today on every show, but the window is placed only on the first show, so a
// later move by the user is kept.
void TQuillsendForm::FormShow() {
    dtReserveIL->setDate(QDate::currentDate());
    if (!placed_) {
        placed_ = true;
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
            // Not yet framed, the window is placed by its client area: allow for a frame like the
            // main window's so that the frames stand where they should.
            const QPoint frame = main->geometry().topLeft() - main->frameGeometry().topLeft();
            move(main->frameGeometry().topLeft() + QPoint(141, 48) + frame);
        }
    }
    Targets->setUpGrid();
    ComboBox2->setCurrentIndex(0);
    MovePasswordToSecretService(db_);
    const data::Outcome<data::AccountRow> account = data::MsgUsrTable::read(db_);
    if (account.ok()) {
        editUserID->setText(account.value.myId);
        editSubject->setText(account.value.smsJemok);
        editCallbackNumber->setText(account.value.smsCallback);
        QString note;
        // Whatever note StoredPasswordText gives about the stored password goes to the log.
        editPassword->setText(StoredPasswordText(account.value.pass, db_.path(), &note));
        if (!note.isEmpty()) appendLog(note);
    } else {
        report(account.result);
    }
    DBCtrlGrid2->reload();
    // Keeps the label that sendChecks compares in step with the grid's rows.
    Targets->Total->setText(targetCountText(Targets->model()->rows()));
    if (PageControl1->currentWidget() == TabSheet1) mmResultLog->setFocus();
}

// Sizes the dialog so its frame, not its client area, comes to width × height. With the default 8
// × 34 frame, 750 × 626 becomes a client area of 742 × 592.
void TQuillsendForm::setOuterSize(int width, int height) {
    // Qt learns a window's frame some time after the window manager has framed it; until then the
    // main window's frame (same decorations) stands in, and before any frame is known a typical one.
    auto frameOf = [](const QWidget* w) { return w->frameGeometry().size() - w->geometry().size(); };
    // A window with no frame known yet has equal frame and client geometry, so the difference is
    // an empty size and the next fallback is tried.
    QSize frame = isVisible() ? frameOf(this) : QSize();
    if (frame.isEmpty() && parentWidget()) frame = frameOf(parentWidget()->window());
    if (frame.isEmpty()) frame = kDefaultFrame;
    setFixedSize(width - frame.width(), height - frame.height());
}

// Each page sets the window size and focus. The service page is wider only when logged in.
void TQuillsendForm::PageControl1Change(int index) {
    if (index == PageControl1->indexOf(TabSheet1)) {
        setOuterSize(kOuterWidth, kOuterHeight);
        MMsMessage->setFocus();
        MMsMessage->moveCursor(QTextCursor::Start);
    } else if (index == PageControl1->indexOf(TabSheet2)) {
        setOuterSize(kOuterWidth, kOuterHeight);
        Targets->DBGrid1->setFocus();
        // A stale value from an earlier targets task is cleared each time that page opens.
        Targets->Progress2->setValue(0);
    } else if (index == PageControl1->indexOf(TabSheet3)) {
        setOuterSize(loggedIn() ? kWideOuterWidth : kOuterWidth, kOuterHeight);
        PanelWeb->setFocus();
    }
}

bool TQuillsendForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editPassword) {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus coming back with the window (after the dialog or a message box) is no new entry.
            if (!passDialogOpen_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &TQuillsendForm::editPasswordClick);
        } else if (event->type() == QEvent::MouseButtonPress && editPassword->hasFocus() &&
                   !passDialogOpen_) {
            QTimer::singleShot(0, this, &TQuillsendForm::editPasswordClick);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and Enter are consumed here and never reach the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // The three boxes share one hold, so moving between them stores the row and holds it again.
    if (watched == editUserID || watched == editSubject || watched == editCallbackNumber) {
        // Focus leaving with the window (a message box, another program) and coming back with it is
        // neither an exit nor an entry: otherwise the in-use box would bring itself back forever.
        const auto moved = [event] {
            // The cast is safe only because moved() is evaluated after the event type has been
            // checked as a focus event.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        };
        if (event->type() == QEvent::FocusIn && moved()) editUserIDEnter();
        if (event->type() == QEvent::FocusOut && moved()) editUserIDExit();
    }
    return QDialog::eventFilter(watched, event);
}

// A second entry while the row is held does nothing. If beginEdit fails the flag stays false, so
// the matching exit writes nothing.
void TQuillsendForm::editUserIDEnter() {
    if (accountEditing_) return;
    // Holding the row while a box has the focus: another copy of the program cannot change it meanwhile.
    accountEditing_ = report(db_.beginEdit(data::Table::MsgUsr));
}

// Clearing the flag first makes any second call do nothing. The row is read again, the three box
// values are written and posted, and any failed step cancels the hold and is reported.
void TQuillsendForm::editUserIDExit() {
    if (!accountEditing_) return;
    accountEditing_ = false;
    data::Outcome<data::AccountRow> account = data::MsgUsrTable::read(db_);
    data::Result stored = account.result;
    if (stored.ok()) {
        account.value.myId = editUserID->text();
        account.value.smsJemok = editSubject->text();
        account.value.smsCallback = editCallbackNumber->text();
        stored = data::MsgUsrTable::write(db_, account.value);
    }
    if (stored.ok()) {
        stored = db_.post();
    } else {
        db_.cancel();
    }
    report(stored);
}

void TQuillsendForm::editPasswordClick() {
    // The flag stops nested dialogs, and the visibility test drops a queued call that fires after
    // the window has been hidden.
    if (passDialogOpen_ || !isVisible()) return;
    passDialogOpen_ = true;
    TQuillsendPassForm dialog(db_, editPassword, this);
    dialog.exec();
    // The dialog hands the focus back to the box; that is not a new entry.
    QTimer::singleShot(0, this, [this] { passDialogOpen_ = false; });
}

// Returns true on success. A failure with an empty message returns false without any box, so
// callers must not count on the user having been told.
bool TQuillsendForm::report(const data::Result& result) {
    if (result.ok()) return true;
    if (!result.message.isEmpty()) core::showMessage(this, result.message, core::Icon::Critical);
    return false;
}

void TQuillsendForm::btnLoginClick() {
    if (editUserID->text().isEmpty()) {
        core::showMessage(this, QStringLiteral("크로샷 아이디를 입력하십시오!"), core::Icon::None);
        editUserID->setFocus();
        return;
    }
    if (editPassword->text().isEmpty()) {
        core::showMessage(this, QStringLiteral("앗! 비밀번호가 입력되지 않았습니다..!"), core::Icon::None);
        editPassword->setFocus();
        return;
    }
    // The id and password go to the library as code page 949 bytes. A nonzero return logs the
    // library's text and leaves the buttons as they were.
    ResultRecord result{};
    const QByteArray id = platform::cp949::encode(editUserID->text());
    const QByteArray password = platform::cp949::encode(editPassword->text());
    if (XroshotLogin(id.constData(), password.constData(), &result) != 0) {
        appendLog(FieldText(result.Text));
        return;
    }
    // Registers this window for delivery reports under kCallbackMessage, the pair that the
    // constructor's connection filters on.
    XroshotSetCallbackWindow(this, kCallbackMessage);
    btnLogin->setEnabled(false);
    btnLogout->setEnabled(true);
    appendLog(QStringLiteral("★★★ 로그인 완료 ★★★"));
}

void TQuillsendForm::btnLogoutClick() {
    // The buttons switch back whatever XroshotLogout returns.
    XroshotLogout();
    btnLogin->setEnabled(true);
    btnLogout->setEnabled(false);
    appendLog(QStringLiteral("★★★ 로그아웃 완료 ★★★"));
}

void TQuillsendForm::MMsMessageChange() {
    QString text = MMsMessage->toPlainText();
    qsizetype bytes = platform::cp949::byteLength(text);
    // The message box has no length limit of its own, so each change is measured in code page 949
    // bytes here.
    if (bytes > kMessageLimitBytes) {
        // Past the limit: what was just typed or pasted before the caret is cut to fit.
        QTextCursor cursor = MMsMessage->textCursor();
        // For example, with 1998 bytes and "가나" (4 bytes) pasted at the end: nothing follows the
        // caret, so the part before is cut to 2000 bytes. "가" stays and "나" is removed.
        const int at = cursor.position();
        const QString after = text.mid(at);
        const QString before = text.left(at);
        const QString kept =
            leftBytes(before, std::max<int>(0, kMessageLimitBytes - int(platform::cp949::byteLength(after))));
        cursor.setPosition(int(kept.size()));
        cursor.setPosition(at, QTextCursor::KeepAnchor);
        cursor.removeSelectedText(); // runs this handler again with the text that fits
        MMsMessage->setTextCursor(cursor);
        return;
    }
    MMsByte->setText(QStringLiteral(" %1 / 2000 byte ").arg(bytes));
    // The drop-down follows whether the place holder is present; setCurrentIndex does not emit
    // activated, so this does not loop back into ComboBox2CloseUp.
    ComboBox2->setCurrentIndex(text.contains(kNamePlaceholder) ? 1 : 0);
}

// Runs when the user picks an entry. Picking the name appends the place holder, and picking the
// other entry removes every place holder. "[이름]" takes 6 code page 949 bytes, so a message of 1995
// bytes is refused (2001 > 2000).
void TQuillsendForm::ComboBox2CloseUp() {
    if (ComboBox2->currentText() != QStringLiteral("삽입안함")) {
        const QString text = MMsMessage->toPlainText();
        const QString merge = QLatin1Char('[') + ComboBox2->currentText() + QLatin1Char(']');
        if (platform::cp949::byteLength(text + merge) > kMessageLimitBytes) {
            // Cut to fit it would leave a stray "[": the whole merge is refused instead.
            ComboBox2->setCurrentIndex(text.contains(kNamePlaceholder) ? 1 : 0);
            core::showMessage(this,
                              QStringLiteral("앗! 메시지가 %1 바이트에 가까워 %2 을(를) 넣을 수 없습니다..!")
                                  .arg(QString::number(kMessageLimitBytes), merge));
            MMsMessage->setFocus();
            return;
        }
        MMsMessage->moveCursor(QTextCursor::End);
        MMsMessage->insertPlainText(QLatin1Char('[') + ComboBox2->currentText() + QLatin1Char(']'));
    } else {
        MMsMessage->setPlainText(MMsMessage->toPlainText().remove(kNamePlaceholder));
    }
    MMsMessage->setFocus();
    MMsMessage->moveCursor(QTextCursor::End);
}

// Choosing images needs a login. A choice of more than kMaxImages files is refused whole and the
// earlier list stays; any accepted choice replaces the list.
void TQuillsendForm::MMsButtonClick() {
    if (!loggedIn()) {
        core::showMessage(this, QStringLiteral("앗! 먼저 로그인을 하십시오..!"));
        return;
    }
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Open;
    request.title = QStringLiteral("사진규격: jpg(jpeg) 가로 320 * 세로 240 픽셀 미만 / 300K 미만 권장");
    request.directory = core::AppPaths::appDir();
    request.filter = QStringLiteral("MMS 지원 이미지 파일 (*.jpg *.jpeg)");
    request.multiple = true;
    const std::optional<QStringList> chosen = core::fileDialogPort().runMultiple(this, request);
    if (!chosen) return;
    if (chosen->size() > kMaxImages) {
        core::showMessage(this, QStringLiteral("선택한 이미지 파일이 너무 많습니다."), core::Icon::None);
        return;
    }
    MMxFiles->clear();
    MMxFiles->addItems(*chosen);
    PanelWait->hide();
}

// A double-click on any item clears the whole list.
void TQuillsendForm::MMxFilesDblClick() {
    MMxFiles->clear();
}

// Arms the send button; runSend disarms it after each run.
void TQuillsendForm::btnSendMMSrdClick() {
    btnSendMMS->setEnabled(true);
}

// The whole message is saved as a template, place holders included.
void TQuillsendForm::btnSaveMMSClick() {
    DBCtrlGrid2->append(MMsMessage->toPlainText());
}

// Falls back to the primary screen while the window has none, and does nothing if neither exists.
void TQuillsendForm::btnHamyunBigClick() {
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) return;
    const QRect area = where->availableGeometry();
    setOuterSize(area.width(), area.height());
    move(area.topLeft()); // the frame's corner
}

void TQuillsendForm::btnCloseClick() {
    // Ends in done(), like every other way of closing the dialog.
    reject();
}

void TQuillsendForm::done(int result) {
    // Closing by any route (button, Escape, the title bar) passes through done, so a held account
    // row is always stored or released.
    editUserIDExit(); // a value typed into an account box is stored as the window closes
    QDialog::done(result);
}

// page is a path on the service; nothing opens when no browser was made.
void TQuillsendForm::openServicePage(const QString& page) {
    if (!WebBrowser1) return;
    XroshotOpenUrl(platform::cp949::encode(page).constData(), WebBrowser1);
}

void TQuillsendForm::openSignUp() {
    const QString code = GatewaySettings::read().PartnerCode;
    // The partner code is percent-encoded so that any character it holds survives the query
    // string.
    openServicePage(QStringLiteral("/SignUp.jsp?bcode=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(code)));
}

} // namespace messaging::mms
