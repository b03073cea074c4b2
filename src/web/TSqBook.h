#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace web {

// The usage-text viewer: shows one of the five usage texts, prints it, saves corrections back.
class TSqBook : public QDialog {
    Q_OBJECT
public:
    explicit TSqBook(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* Button1; // "인쇄"
    QPushButton* Button2; // "저장"
    QPushButton* Button3; // "닫기"

    // Loads usage text `number` into the memo, replacing what was there. A missing or unreadable
    // file: the message, and false (the caller does not show the viewer).
    bool loadUsageText(int number);

    void Button1Click();
    void Button2Click();
    void Button3Click() { close(); }

    // The print dialog; tests replace it. Returns false when the user cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;

protected:
    void showEvent(QShowEvent* event) override;
};

// What every caller does: set UsageTextNumber, load the file, show the viewer modally.
void showUsageText(TSqBook& viewer, int number);

} // namespace web
