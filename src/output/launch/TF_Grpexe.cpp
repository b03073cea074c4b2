/*
 * The music window. The player's path lives under Config/MusicTree in CapForm.ini: it is read into
 * the field on each show and written back on every close through done. Button1 lets the user pick
 * music files and starts the player with them. Button2 opens the shared program picker modally
 * under a wait cursor.
 */
#include "output/launch/TF_Grpexe.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"
#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/IniFile.h"
#include "output/DialogLook.h"
#include "output/launch/Launch.h"
#include "output/launch/TF_Gree.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace output {

namespace {

// Opens the INI file again on each call, so a read always sees what the last close wrote.
core::IniFile capForm() {
    return core::IniFile(core::AppPaths::path(QStringLiteral("CapForm.ini")));
}

} // namespace

TF_Grpexe::TF_Grpexe(TF_Gree* picker, QWidget* parent)
    : QDialog(parent)
    , picker_(picker) {
    setObjectName(QStringLiteral("F_Grpexe"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(570, 117);
    KPanelMvGrad1 = addDraggingBackground(this);
    TGradPan* title = addTitleStrip(KPanelMvGrad1, 8, 8, 554, 21);
    title->setCaption(QStringLiteral("음악파일 선택과 연주"));
    setWindowTitle(title->Caption()); // what the task bar and window lists show
    // The title strip can take focus, so FormShow can put the focus there rather than in the path
    // field.
    title->setFocusPolicy(Qt::StrongFocus);
    title->setObjectName(QStringLiteral("TitlePanel"));

    auto* caption = new QLineEdit(QStringLiteral("뮤직 플레이어 경로"), KPanelMvGrad1);
    caption->setReadOnly(true);
    caption->setFocusPolicy(Qt::NoFocus);
    caption->setGeometry(8, 42, 120, 22);
    MusicTree = new QLineEdit(KPanelMvGrad1);
    MusicTree->setObjectName(QStringLiteral("MusicTree"));
    MusicTree->setGeometry(132, 42, 430, 22);

    // All three buttons share one row. autoDefault is turned off, so Enter in the path field
    // presses none of them.
    const auto button = [this](const QString& text, const QString& hint, int x, int w) {
        auto* b = new QPushButton(text, KPanelMvGrad1);
        b->setGeometry(x, 80, w, 25);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button(QStringLiteral("음악파일 선택과 연주"), QStringLiteral("음악파일들을 선택하여 연주"),
                     132, 150);
    Button2 =
        button(QStringLiteral("뮤직 플레이어 선택"), QStringLiteral("사용할 뮤직 플레이어의 선택"), 290, 140);
    Button3 = button(QStringLiteral("화면닫기"), QStringLiteral("화면 닫기"), 438, 124);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TF_Grpexe::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TF_Grpexe::FormShow() {
    MusicTree->setText(
        capForm().ReadString(QStringLiteral("Config"), QStringLiteral("MusicTree"), QString()));
    // The title strip is found by the object name set in the constructor.
    if (QWidget* title = findChild<QWidget*>(QStringLiteral("TitlePanel"))) title->setFocus();
}

void TF_Grpexe::FormClose() {
    // Writes the field as it stands, even when it is empty or unchanged.
    capForm().WriteString(QStringLiteral("Config"), QStringLiteral("MusicTree"), MusicTree->text());
}

// Closing, Escape, accept and reject all end here for a QDialog, so the path is saved on every way
// out.
void TF_Grpexe::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TF_Grpexe::Button1Click() {
    // The path is read before the file dialog opens. Each chosen file becomes one argument of its
    // own.
    const QString player = MusicTree->text();
    core::FileDialogRequest request;
    request.title = QStringLiteral("음악파일 선택");
    request.filter =
        QStringLiteral("*.MP3 파일 (*.MP3 *.mp3);;*.AVI 파일 (*.AVI *.avi);;*.RM 파일 (*.RM *.rm);;"
                       "*.MID 파일 (*.MID *.mid);;*.* 모든 파일 (*)");
    request.directory = core::AppPaths::appDir();
    request.multiple = true;
    const std::optional<QStringList> chosen = core::fileDialogPort().runMultiple(this, request);
    // Nothing happens on cancel or when no file is chosen.
    if (!chosen || chosen->isEmpty()) return;
    launchProgram(this, player, *chosen);
}

void TF_Grpexe::Button2Click() {
    // The picker's FormShow restores this cursor once the picker is showing, so the wait cursor
    // covers only the opening.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    picker_->exec();
    QApplication::restoreOverrideCursor();
}

} // namespace output
