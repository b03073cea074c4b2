#pragma once

#include "messaging/XroshotRecords.h"
#include "messaging/mms/QuillsendHooks.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TPageControles;
class TTabSheetes;

namespace data {
class Database;
struct Result;
}

namespace messaging::mms {

class SymbolPalette;
class TargetsTab;
class TemplatesPanel;

// The MMS window: the messaging account and login, the message with its images and reservation
// time, the send run over the targets of `Member2`, the targets tab, the message templates and the
// service's own pages. Made once and shown modally by the address book's send buttons.
class TQuillsendForm : public QDialog {
    Q_OBJECT
public:
    TQuillsendForm(data::Database& db, QuillsendHooks hooks, QWidget* parent = nullptr);
    ~TQuillsendForm() override;

    TPageControles* PageControl1 = nullptr;
    TTabSheetes* TabSheet1 = nullptr; // 발송관리
    TTabSheetes* TabSheet2 = nullptr; // 발송대상
    TTabSheetes* TabSheet3 = nullptr; // 정보관리

    // Send tab.
    QLineEdit* editUserID = nullptr;
    QLineEdit* editPassword = nullptr;
    QPlainTextEdit* mmResultLog = nullptr;
    QProgressBar* Progress1 = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnLogout = nullptr;
    QPushButton* btnKtGaib = nullptr;
    QPushButton* btnFaxSusin = nullptr;
    QPushButton* btnSayong1 = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* PanelWait = nullptr;
    QLineEdit* editSubject = nullptr;
    QLineEdit* editCallbackNumber = nullptr;
    QDateEdit* dtReserveIL = nullptr;
    QComboBox* editReserveSi = nullptr;
    QComboBox* editReserveBun = nullptr;
    QTabWidget* PageControl2 = nullptr; // the inner tab "긴 문자 / 이미지 발송"
    QListWidget* MMxFiles = nullptr;
    QPushButton* MMsButton = nullptr;
    QPlainTextEdit* MMsMessage = nullptr;
    QLabel* MMsByte = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* btnSaveMMS = nullptr;
    SymbolPalette* PanelB = nullptr;
    TemplatesPanel* DBCtrlGrid2 = nullptr;
    QPushButton* btnSendMMSrd = nullptr;
    QPushButton* btnSendMMS = nullptr;

    // Targets tab.
    TargetsTab* Targets = nullptr;

    // Service pages tab.
    QWidget* PanelWeb = nullptr;
    QWidget* WebBrowser1 = nullptr; // made by the hooks; null without one
    QPushButton* btnKtGaib2 = nullptr;
    QPushButton* btnYogum = nullptr;
    QPushButton* btnOpenUrl = nullptr;
    QPushButton* btnHamyunBig = nullptr;
    QPushButton* btnSayongMms = nullptr;
    QPushButton* btnSayong3 = nullptr;
    QPushButton* btnClose2 = nullptr;

    // Appends whole lines to the log.
    void appendLog(const QString& lines);
    bool loggedIn() const;

    void FormShow();
    void PageControl1Change(int index);
    void btnLoginClick();
    void btnLogoutClick();
    void MMsMessageChange();
    void ComboBox2CloseUp();
    void MMsButtonClick();
    void MMxFilesDblClick();
    void btnSendMMSrdClick();
    void btnSendMMSClick();
    void NewWindowProc(const ResultRecord& record);
    void btnSaveMMSClick();
    void btnHamyunBigClick();
    void btnCloseClick();
    // Shows a page of the service ("/MessageList.jsp" and the like) in the service pages' browser.
    void openServicePage(const QString& page);
    // The sign-up page, with the program's partner code.
    void openSignUp();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSendTab();
    QWidget* buildMessageTab();
    QWidget* buildPagesTab();
    void bindAccountField(QLineEdit* edit, int byteLimit);
    void editUserIDEnter();
    void editUserIDExit();
    void editPasswordClick();
    // Gives the window this outer size (frame included), keeping its place.
    void setOuterSize(int width, int height);
    // Shows `result`'s message when it concerns the user; true when it is ok.
    bool report(const data::Result& result);
    // The checks before a run, in order; false after the first that fails.
    bool sendChecks();
    void runSend();

    data::Database& db_;
    QuillsendHooks hooks_;
    bool placed_ = false;
    bool accountEditing_ = false;
    bool passDialogOpen_ = false;
    QString keptMessage_; // the message as it last fitted the byte limit
};

} // namespace messaging::mms
