// What the main window does when it is created, first shown and destroyed.
#include "app/TFormMain.h"

#include "app/MainSettings.h"
#include "app/ShippedFiles.h"
#include "app/SiteAddresses.h"
#include "app/UpdateCheck.h"
#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "data/Database.h"
#include "data/LogicTable.h"
#include "output/launch/Launch.h"
#include "platform/Shell.h"
#include "workspace/ImageWorkspace.h"

#include <QApplication>
#include <QCheckBox>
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
    output::PickerTarget = 0;

    const MainSettings settings = MainSettings::read();
    GrName1->setText(settings.GrpName1);
    GrName2->setText(settings.GrpName2);
    GrGyungro1->setText(settings.GrGyungro1);
    GrGyungro2->setText(settings.GrGyungro2);
    bool okWidth = false, okHeight = false;
    const int width = settings.Garo.toInt(&okWidth);
    const int height = settings.Sero.toInt(&okHeight);
    if (!okWidth || !okHeight) { // an unreadable size skips the rest of the start-up steps, silently
        if (navigateGuide) navigateGuide(QString());
        return;
    }
    resize(std::clamp(width, 1, 16384), std::clamp(height, 1, 16384));

    if (!readOptionTable()) {
        if (navigateGuide) navigateGuide(QString()); // the guide shows an empty page after a failed start
        return;
    }

    ToolBar2->setFocus();
    QApplication::restoreOverrideCursor();
    startUpdateCheck();
}

bool TFormMain::readOptionTable() {
    data::Database& db = database();
    const data::Result opened = db.open();
    if (!opened.ok()) {
        // A file that is not ours, or damaged, is left alone; the user learns why the options are gone.
        if (opened.status == data::Status::Damaged || opened.status == data::Status::UnknownShape)
            core::showMessage(this, opened.message, core::Icon::Critical);
        return false;
    }
    const data::Outcome<data::LogicFlags> flags = data::LogicTable::read(db);
    db.close();
    if (!flags.ok()) return false;
    CheckText1->setChecked(flags.value.check1 == QLatin1String("True"));
    CheckWeb1->setChecked(flags.value.check2 == QLatin1String("True"));
    return true;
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
        QCoreApplication::exit(0);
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
    // With no site address the usage notice that ships with the program is shown instead.
    platform::openDocument(page.isEmpty() ? core::AppPaths::path(QStringLiteral("guide/Sayong.htm"))
                                          : page.toString());
}

} // namespace app
