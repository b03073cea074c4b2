#include "app/Shutdown.h"

#include "app/MainSettings.h"
#include "app/TFormMain.h"
#include "core/MessagePort.h"
#include "core/WaitCursor.h"
#include "data/Database.h"
#include "data/LogicTable.h"
#include "messaging/addressbook/TAddressBook.h"
#include "output/SaveCommands.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace app {

bool Shutdown::saveActivePage() {
    // The save command's outcome decides whether the page may go, so it is run directly rather than
    // through the command table, whose entries report nothing back.
    auto* saving = form_.findChild<output::SaveCommands*>(QStringLiteral("SaveCommands"));
    if (!saving) return false;
    switch (saving->FileSaveAs1Execute()) {
    case output::SaveOutcome::Saved:
    case output::SaveOutcome::Cancelled: // the user chose not to save after all
        return true;
    case output::SaveOutcome::NoPage:
    case output::SaveOutcome::InvalidPicture:
    case output::SaveOutcome::Failed:
        break;
    }
    return false;
}

bool Shutdown::FormCloseQuery() {
    // Address rows that cannot be stored now (another copy holds the database) would be lost with the
    // program: the user decides.
    if (form_.addressBook && !form_.addressBook->storePendingRows()) {
        if (core::showMessage(&form_,
                              QStringLiteral("앗! 주소록에 저장하지 못한 자료가 있습니다..!\n\r \n\r그래도 끝내시겠습니까?\n\r"
                                             "(끝내면 저장하지 못한 자료는 없어집니다.)"),
                              core::Icon::Question, core::Buttons::YesNo) != core::Answer::Yes)
            return false;
        form_.addressBook->discardPendingRows();
    }
    workspace::ImageWorkspace& pages = form_.pages();
    if (pages.pageCount() == 0) return true;
    while (pages.pageCount() > 0) {
        workspace::ImageView* image = pages.ActivePageImage();
        if (image && image->AskToSave == 1) {
            const QString caption = pages.pageControl()->tabText(pages.pageControl()->currentIndex());
            const core::Answer a =
                core::showMessage(&form_, caption + QStringLiteral(" 을(를) 저장하시겠습니까?"),
                                  core::Icon::Question, core::Buttons::YesNoCancel);
            if (a == core::Answer::Cancel) {
                pages.EnableImageActions();
                return false;
            }
            if (a == core::Answer::Yes && !saveActivePage()) {
                // The picture is not on disk: the page stays and the program stays open.
                pages.EnableImageActions();
                return false;
            }
        }
        pages.removeActivePage();
    }
    pages.EnableImageActions();
    return true;
}

bool Shutdown::SaveExitSettings() {
    const core::WaitCursor wait;
    form_.setWindowTitle(QStringLiteral("Pixora Ver6.07 : 종료 중입니다 ..."));

    MainSettings settings;
    settings.GrpName1 = form_.GrName1->text();
    settings.GrpName2 = form_.GrName2->text();
    settings.GrGyungro1 = form_.GrGyungro1->text();
    settings.GrGyungro2 = form_.GrGyungro2->text();
    settings.Garo = QString::number(form_.width());
    settings.Sero = QString::number(form_.height());
    if (!settings.write()) return false;

    // Rows typed into the address grid and not yet stored are posted while its tables close.
    if (form_.addressBook) form_.addressBook->PageControlMChange(false);
    data::Database& db = form_.database();
    if (!db.open().ok()) return false;
    const data::Result logic =
        data::LogicTable::write(db, data::LogicTable::flagText(form_.CheckText1->isChecked()),
                                data::LogicTable::flagText(form_.CheckWeb1->isChecked()));
    if (!logic.ok()) {
        if (logic.status == data::Status::InUseElsewhere)
            core::showMessage(&form_, logic.message, core::Icon::Critical);
        db.close();
        return false;
    }
    // An address-book edit not yet posted is kept, not lost.
    if (db.inEdit() && !db.post().ok()) {
        db.close();
        return false;
    }
    return db.closeAndRepair().ok();
}

bool Shutdown::Sp10Click() {
    if (core::showMessage(&form_, QStringLiteral("무조건 바로 종료하시겠습니까?"), core::Icon::Information,
                          core::Buttons::YesNo) != core::Answer::Yes)
        return false;
    SaveExitSettings();
    return true;
}

} // namespace app
