// What the main window does when it is created, first shown and destroyed.
#include "app/TFormMain.h"

#include "app/ShippedFiles.h"
#include "app/SiteAddresses.h"
#include "app/UpdateCheck.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "platform/Shell.h"
#include "workspace/ImageWorkspace.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace app {

namespace {

// Files an older companion tool left under AppDir.
const QStringList& companionLeftovers() {
    static const QStringList files = {
        QStringLiteral("PixoraStudio/PSCapture.dll"), QStringLiteral("PixoraStudio/PSImage.dll"),
        QStringLiteral("PixoraStudio/PSPrint.dll"),   QStringLiteral("PixoraStudio/PSShell.dll"),
        QStringLiteral("PixoraStudio.exe"),           QStringLiteral("PixoraStudio/PixoraStudio.exe"),
    };
    return files;
}

bool readWindowSize(const core::IniFile& ini, int& width, int& height) {
    bool okW = false, okH = false;
    width =
        ini.ReadString(QStringLiteral("Config"), QStringLiteral("Garo"), QStringLiteral("845")).toInt(&okW);
    height =
        ini.ReadString(QStringLiteral("Config"), QStringLiteral("Sero"), QStringLiteral("653")).toInt(&okH);
    return okW && okH;
}

} // namespace

void TFormMain::FormCreate() {
    core::ForceFolder(core::AppPaths::captureTextFolder());
    core::ForceFolder(core::AppPaths::captureImageFolder());
    installShippedFiles();
    pages_->BandShown = false;
    pages_->EnableImageActions();
}

void TFormMain::CompanionCleanup() {
    for (const QString& file : companionLeftovers()) {
        const QString path = core::AppPaths::path(file);
        if (QFile::exists(path)) QFile::remove(path); // a file that cannot be deleted stays, unreported
    }
}

void TFormMain::FormShow() {
    CompanionCleanup();

    const core::IniFile capForm(core::AppPaths::path(QStringLiteral("CapForm.ini")));
    const QString config = QStringLiteral("Config");
    GrName1->setText(capForm.ReadString(config, QStringLiteral("GrpName1"), QString()));
    GrName2->setText(capForm.ReadString(config, QStringLiteral("GrpName2"), QString()));
    GrGyungro1->setText(capForm.ReadString(config, QStringLiteral("GrGyungro1"), QString()));
    GrGyungro2->setText(capForm.ReadString(config, QStringLiteral("GrGyungro2"), QString()));
    int width = 0, height = 0;
    if (!readWindowSize(capForm, width, height))
        return; // an unreadable size skips the rest of the start-up steps, silently
    resize(std::max(width, 1), std::max(height, 1));

    ToolBar2->setFocus();
    QApplication::restoreOverrideCursor();
    startUpdateCheck();
}

void TFormMain::startUpdateCheck() {
    const QUrl marker = SiteAddresses::updateMarker();
    if (marker.isEmpty()) return;
    updateCheck_ = new UpdateCheck(this);
    connect(updateCheck_, &UpdateCheck::finished, this, [this](UpdateCheck::Outcome outcome) {
        updateCheck_->deleteLater();
        updateCheck_ = nullptr;
        if (outcome != UpdateCheck::Outcome::NewVersion) return;
        const core::Answer a = core::showMessage(
            this, QStringLiteral("새로운 업그레이드 판이 나왔습니다! 업데이트하시기 바랍니다!"),
            core::Icon::Information, core::Buttons::YesNo);
        if (a != core::Answer::Yes) return;
        platform::openDocument(SiteAddresses::updatePage().toString());
        // The program ends without the exit save and without asking about pages.
        endingForUpdate_ = true;
        QApplication::quit();
    });
    updateCheck_->start(marker);
}

void TFormMain::FormDestroy() {
    core::IniFile(SiteAddresses::settingsFile())
        .WriteString(QStringLiteral("Default"), QStringLiteral("Folder"), core::AppPaths::appDir());
}

void TFormMain::N11Click() {
    platform::openDocument(core::AppPaths::path(QStringLiteral("Pixora60.txt")));
}

void TFormMain::Button4Click() {
    const QUrl page = SiteAddresses::usageNotice();
    if (!page.isEmpty()) platform::openDocument(page.toString());
}

} // namespace app
