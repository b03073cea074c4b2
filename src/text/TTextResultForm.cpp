/*
 * Builds the text-extraction dialog and runs one recognition through its own RecognitionJob. start
 * hands the picture and the configured languages to the job. The job's progress moves the bar, and
 * its finished result lands in showResult, which unlocks editing, copying and the line-joining box
 * only when the run succeeded. The Cancel button and closing the window both cancel the job. The
 * join toggle keeps the text from before the join and what joining produced, so unchecking and
 * then checking again restores the lines when nothing was edited in between.
 */
#include "text/TTextResultForm.h"

#include "text/RecognitionJob.h"
#include "text/TextSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace text {

TTextResultForm::TTextResultForm(QWidget* parent)
    : QDialog(parent)
    , job_(new RecognitionJob(this)) {
    setObjectName(QStringLiteral("TextResultForm"));
    setWindowTitle(QStringLiteral("텍스트 추출"));
    // Closing deletes the dialog, so each extraction gets a fresh window and a fresh job.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 420);
    auto* column = new QVBoxLayout(this);
    StatusLabel = new QLabel(QStringLiteral("글자를 읽고 있습니다..."), this);
    column->addWidget(StatusLabel);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    column->addWidget(ProgressBar1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    column->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    KeepLines1 = new QCheckBox(QStringLiteral("줄 바꿈 유지"), this);
    // The box starts checked and disabled: text arrives with its line breaks, and joining means
    // nothing before there is any text.
    KeepLines1->setChecked(true);
    KeepLines1->setEnabled(false);
    row->addWidget(KeepLines1);
    row->addStretch(1);
    CopyButton = new QPushButton(QStringLiteral("복사"), this);
    CopyButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("취소"), this);
    CloseButton = new QPushButton(QStringLiteral("닫기"), this);
    row->addWidget(CopyButton);
    row->addWidget(CancelButton);
    row->addWidget(CloseButton);
    column->addLayout(row);

    connect(CopyButton, &QPushButton::clicked, this, &TTextResultForm::CopyButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TTextResultForm::CancelButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(KeepLines1, &QCheckBox::clicked, this, &TTextResultForm::KeepLines1Click);
    // Progress goes straight to the bar, so the job's 0-100 values are shown as they are.
    connect(job_, &RecognitionJob::progressChanged, ProgressBar1, &QProgressBar::setValue);
    connect(job_, &RecognitionJob::finished, this, &TTextResultForm::showResult);
}

TTextResultForm::~TTextResultForm() = default;

void TTextResultForm::start(const QImage& picture) {
    RecognitionOptions options;
    options.languages = TextSettings::load().languages;
    ProgressBar1->setValue(0);
    job_->start(picture, options);
}

void TTextResultForm::showResult(const RecognitionResult& result) {
    CancelButton->setEnabled(false);
    // Only a success fills the bar; after a cancel or failure the bar stays where the run stopped.
    ProgressBar1->setValue(result.ok() ? 100 : ProgressBar1->value());
    switch (result.status) {
    case RecognitionResult::Status::Ok:
        StatusLabel->setText(result.text.isEmpty()
                                 ? QStringLiteral("읽을 수 있는 글자가 없습니다.")
                                 : QStringLiteral("읽은 글자를 고치거나 복사할 수 있습니다."));
        // Editing, copying and joining are opened only here, and only for a successful run, even
        // when its text is empty.
        Memo1->setReadOnly(false);
        Memo1->setPlainText(result.text);
        CopyButton->setEnabled(true);
        KeepLines1->setEnabled(true);
        break;
    case RecognitionResult::Status::Cancelled:
        StatusLabel->setText(QStringLiteral("텍스트 추출을 취소했습니다."));
        break;
    case RecognitionResult::Status::Failed:
        StatusLabel->setText(QStringLiteral("앗! ") + result.error);
        break;
    }
    // Emitted for every status, and only after the label and text have been updated.
    emit recognitionEnded();
}

void TTextResultForm::CopyButtonClick() {
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TTextResultForm::CancelButtonClick() {
    job_->cancel();
}

void TTextResultForm::KeepLines1Click() {
    if (!KeepLines1->isChecked()) {
        // The snapshot is taken on every uncheck, so a second join works on the text as it then
        // stands, edits included.
        beforeJoin_ = Memo1->toPlainText();
        joined_ = joinLines(beforeJoin_);
        Memo1->setPlainText(joined_);
    } else if (Memo1->toPlainText() == joined_) {
        // Untouched since the join: the lines come back as they were. An edited text stays as edited.
        Memo1->setPlainText(beforeJoin_);
    }
}

void TTextResultForm::closeEvent(QCloseEvent* event) {
    // A run still going is cancelled before the window goes away.
    job_->cancel();
    QDialog::closeEvent(event);
}

} // namespace text
