#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLineEdit;
class QPushButton;
class TKPanelMvGrad;

namespace output {

// The address window: opens a typed web address in the system's browser or in the guide tab's
// browser. Only http and https addresses are opened.
class TF_WebSite : public QDialog {
    Q_OBJECT
public:
    explicit TF_WebSite(QWidget* parent = nullptr);

    TKPanelMvGrad* KPanelMvGrad1;
    QLineEdit* WebSite;
    QPushButton* Button1; // "접속하기"
    QPushButton* Button2; // "화면닫기"

    // Whether the guide tab's "외부" option is ticked, and its browser; set by the main window.
    std::function<bool()> openOutside;
    std::function<void(const QUrl&)> navigateGuide;

    void FormShow();
    void Button1Click();
    void Button2Click() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace output
