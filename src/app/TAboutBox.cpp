/*
 * Builds the fixed-size about dialog: a gradient title strip with a caption label laid over it,
 * the program icon, the terms of use, a home-page button and a default close button. Keyboard
 * focus is moved to the strip each time the dialog is shown.
 */
#include "app/TAboutBox.h"

#include "app/AppIcon.h"
#include "app/SiteAddresses.h"
#include "controls/TGradPan.h"
#include "core/AppPaths.h"
#include "platform/Shell.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace app {

namespace {
// Takes the program icon at 64 pixels to fill the 64 by 64 label it is placed in.
QPixmap aboutPicture() {
    return appIconPixmap(64);
}
} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    // Along with setFixedSize, keeps the dialog from being resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(390, 300);

    GradPan1 = new TGradPan(this);
    GradPan1->setGeometry(12, 10, 366, 19);
    GradPan1->setBackGroundEffect(bdDown);
    GradPan1->setColorStart(QColor(128, 255, 255));
    GradPan1->setColorEnd(QColor(238, 247, 255));
    GradPan1->setTextEffect(tenone);
    GradPan1->setFocusPolicy(Qt::StrongFocus);
    // Sits 6 pixels inside the strip's left edge and has the same height, so the text reads as
    // part of the strip.
    auto* title = new QLabel(QStringLiteral("□ Pixora 화면캡쳐 Ver6.0 Finel (f6) "), this);
    title->setGeometry(18, 10, 354, 19);
    // Lets mouse events pass through the label to the strip underneath.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    picture->setGeometry(16, 42, 64, 64);

    auto* notice = new QLabel(QStringLiteral("이 프로그램은 개인과 회사에서 자유롭게 사용할 수 있습니다.\n"
                                             "프로그램을 고치지 않은 원래의 형태로만 다시 배포할 수 있으며,\n"
                                             "배포할 때 대가를 받을 수 없습니다.\n\n"
                                             "이 프로그램을 사용하여 생긴 결과에 대하여 개발사는\n"
                                             "책임을 지지 않습니다."),
                              this);
    notice->setGeometry(92, 42, 286, 170);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setWordWrap(true);

    auto* home = new QPushButton(QStringLiteral("Veltrane 홈페이지 접속하기"), this);
    home->setToolTip(QStringLiteral("Veltrane 접속"));
    home->setGeometry(40, 250, 200, 28);
    connect(home, &QPushButton::clicked, this, &TAboutBox::BitBtn2Click);
    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setGeometry(260, 250, 90, 28);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
}

void TAboutBox::BitBtn2Click() {
    // Opens the address in the default handler when one is configured.
    const QUrl home = SiteAddresses::homePage();
    // With no site address the maker's page that ships with the program is shown instead.
    platform::openDocument(home.isEmpty() ? core::AppPaths::path(QStringLiteral("guide/frame1.htm"))
                                          : home.toString());
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base handler has shown the dialog. The strip can take focus because the
    // constructor gave it StrongFocus.
    GradPan1->setFocus();
}

} // namespace app
