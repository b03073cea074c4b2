#pragma once

#include "text/Recognition.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace text {

class RecognitionJob;

// The window of "텍스트 추출": reads a picture off the GUI thread with a progress bar and a cancel
// button, then shows the text for editing, with line breaks kept or lines joined, and copies it.
class TTextResultForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextResultForm(QWidget* parent = nullptr);
    ~TTextResultForm() override;

    // Reads `picture` with the languages of the text settings.
    void start(const QImage& picture);

    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;
    QLabel* StatusLabel;
    QCheckBox* KeepLines1;
    QPushButton* CopyButton;
    QPushButton* CancelButton;
    QPushButton* CloseButton;

    void CopyButtonClick();
    void CancelButtonClick();
    void KeepLines1Click();
    RecognitionJob* job() const { return job_; }

signals:
    // The run ended (with a text, cancelled or failed); for callers and tests.
    void recognitionEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showResult(const RecognitionResult& result);

    RecognitionJob* job_;
    QString beforeJoin_; // the text as it stood before its lines were joined
    QString joined_;     // what joining made of it
};

} // namespace text
