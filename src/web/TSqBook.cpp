/*
 * Shows a numbered usage text in a fixed-size dialog with print, save and close buttons.
 * showUsageText records the number, loads the text and runs the dialog modally; saving writes back
 * to the file for that recorded number. Printing goes through choosePrinter, which can be
 * replaced.
 */
#include "web/TSqBook.h"

#include "core/MessagePort.h"
#include "core/SafeFileWriter.h"
#include "web/UsageText.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>

namespace web {

namespace {

// The families are tried in order; the monospace hint and fixed pitch steer the fallback when none
// is installed.
QFont memoFont() {
    QFont font;
    // A fixed-width face with Korean glyphs: 굴림체 where it is installed, else the Nanum coding face.
    font.setFamilies({QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                      QStringLiteral("NanumGothicCoding"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

} // namespace

// All positions and sizes are fixed pixels: a 488x529 memo, and three 35x19 buttons at y 540, 40
// pixels apart.
TSqBook::TSqBook(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SqBook"));
    setWindowTitle(QStringLiteral("사용설명서"));
    setFixedSize(502, 562);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(185, 213, 255));
    setPalette(p);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(7, 7, 488, 529);
    Memo1->setFont(memoFont());
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    const auto button = [this](const char* name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 540, 35, 19);
        // autoDefault is off, so Enter in the memo does not press a button.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("인쇄"), 196);
    Button2 = button("Button2", QStringLiteral("저장"), 236);
    Button3 = button("Button3", QStringLiteral("닫기"), 276);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    // The default shows the print dialog and goes on only when it is accepted; returning false
    // cancels the print.
    choosePrinter = [](QPrinter& printer, QWidget* owner) {
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("인쇄"));
        return dialog.exec() == QDialog::Accepted;
    };
}

// The memo's text colour is set to black again each time the dialog is shown.
void TSqBook::showEvent(QShowEvent* event) {
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(mp);
    QDialog::showEvent(event);
}

// On a read failure the error is shown over the parent window, and the memo keeps its previous
// text.
bool TSqBook::loadUsageText(int number) {
    const UsageTextRead read = readUsageText(usageTextFile(number));
    if (!read.text) {
        core::showMessage(parentWidget(), read.error, core::Icon::Critical);
        return false;
    }
    Memo1->setPlainText(*read.text);
    return true;
}

void TSqBook::Button1Click() {
    // The printer is static, so the settings chosen last time are offered again, across every
    // dialog of this type.
    static QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, this)) return;
    const QString error =
        printUsageText(printer, Memo1->toPlainText().split(QLatin1Char('\n')), Memo1->font());
    if (!error.isEmpty()) core::showMessage(this, error, core::Icon::Critical);
}

void TSqBook::Button2Click() {
    // The file is the one for the number showUsageText recorded last; an empty path saves nothing.
    const QString path = usageTextFile(UsageTextNumber);
    if (path.isEmpty()) return;
    const QString text = Memo1->toPlainText();
    // Characters that cannot be mapped are listed first; answering anything but Yes leaves the
    // file as it was.
    if (const QString bad = unmappableCharacters(text); !bad.isEmpty()) {
        const core::Answer a = core::showMessage(
            this,
            QStringLiteral("다음 글자는 이 파일에 저장할 수 없어 '?'로 바뀝니다: %1\n그래도 저장할까요?")
                .arg(bad),
            core::Icon::Question, core::Buttons::YesNo);
        if (a != core::Answer::Yes) return;
    }
    // An empty error text means the write succeeded.
    const QString why = core::SafeFileWriter::write(path, usageTextBytes(text)).error;
    if (!why.isEmpty())
        core::showMessage(this,
                          QStringLiteral("앗! 사용설명서를 저장하지 못했습니다..!\n%1\n%2").arg(path, why),
                          core::Icon::Critical);
}

void showUsageText(TSqBook& viewer, int number) {
    // The number is recorded before loading, so even a failed load changes which file Button2Click
    // writes. The dialog runs only when the text was loaded.
    UsageTextNumber = number;
    if (!viewer.loadUsageText(number)) return;
    viewer.exec();
}

} // namespace web
