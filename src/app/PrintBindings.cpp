/*
 * Creates the report, picker, music, web site and graphic launcher objects and binds their
 * commands and ExButton buttons. The shared output::PickerTarget tells the picker which target it
 * fills: 1 or 2 from the buttons, 3 for Sp08; FormShow sets it back to 0.
 */
#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "output/TQrProgressF.h"
#include "output/launch/GraphicLaunchers.h"
#include "output/launch/Launch.h"
#include "output/launch/TF_Gree.h"
#include "output/launch/TF_Grpexe.h"
#include "output/launch/TF_WebSite.h"
#include "output/report/ReportCommands.h"
#include "web/TSqBook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace app {

void bindPrintCommands(TFormMain& form) {
    auto* report = new output::report::ReportCommands(form.pages(), &form, &form);
    report->setObjectName(QStringLiteral("ReportCommands"));
    form.relay(Command::Sp07, [report] { report->Sp07Click(); });
    form.commands.bind(Command::FilePrintSetup1Execute, [report] { report->FilePrintSetup1Execute(); });
    // The menu action is looked up by name and may be null. After each toggle its check mark
    // mirrors report->EditMode.
    QAction* editMode = form.menuItems.value(QStringLiteral("N21Click"));
    form.commands.bind(Command::N21Click, [report, editMode] {
        report->N21Click();
        if (editMode) editMode->setChecked(report->EditMode);
    });

    // Windows created once and kept until the program ends.
    new output::TQrProgressF(&form);
    new web::TSqBook(&form);
    auto* picker = new output::TF_Gree(&form);
    auto* music = new output::TF_Grpexe(picker, &form);
    picker->setTargets(form.GrGyungro1, form.GrGyungro2, music->MusicTree);
    auto* site = new output::TF_WebSite(&form);
    // Opens outside only when CheckWeb1 exists and is ticked; a null box gives false.
    site->openOutside = [&form] { return form.CheckWeb1 && form.CheckWeb1->isChecked(); };

    auto* launchers = new output::GraphicLaunchers(form.pages(), &form, form.GrGyungro1, form.GrGyungro2);
    // The launchers have no parent, so they are deleted by hand when the form is destroyed.
    QObject::connect(&form, &QObject::destroyed, [launchers] { delete launchers; });
    // PickerTarget is set before the modal exec, and the wait cursor is held until exec returns.
    const auto pick = [picker](int target) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        output::PickerTarget = target;
        picker->exec();
        QApplication::restoreOverrideCursor();
    };
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {"ExButton11", [pick] { pick(1); }},
        {"ExButton21", [pick] { pick(2); }},
        {"ExButton12", [launchers] { launchers->ExButton12Click(); }},
        {"ExButton22", [launchers] { launchers->ExButton22Click(); }},
        {"ExButton13", [launchers] { launchers->ExButton13Click(); }},
        {"ExButton23", [launchers] { launchers->ExButton23Click(); }},
    };
    // A button not found by its name is skipped without notice.
    for (const auto& [name, work] : buttons)
        if (auto* b = form.findChild<QPushButton*>(QString::fromLatin1(name)))
            QObject::connect(b, &QPushButton::clicked, &form, work);

    form.commands.bind(Command::Sp08, [music] {
        output::PickerTarget = 3;
        music->exec();
    });
    form.commands.bind(Command::Sp09, [&form] { output::openFileManager(&form); });
}

} // namespace app
