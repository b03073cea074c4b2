/*
 * Routes save, close and batch-save to one SaveCommands object parented to the form. Command table
 * entries, the Sp02 and Sp03 relays and the two close menu actions all reach the same methods. The
 * batch button goes through the command table to a TF_FileSave dialog.
 */
#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "core/MessagePort.h"
#include "output/SaveCommands.h"
#include "output/TF_FileSave.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QPushButton>

namespace app {

void bindOutputCommands(TFormMain& form) {
    auto* saving = new output::SaveCommands(form.pages(), &form, &form);
    // Shutdown::saveActivePage finds this object by the name "SaveCommands" through findChild, so
    // renaming it breaks the save on exit.
    saving->setObjectName(QStringLiteral("SaveCommands"));
    // Created once and kept until the program ends, like every window of the program.
    auto* fileSave = new output::TF_FileSave(*saving, &form);

    form.commands.bind(Command::FileSaveAs1Execute, [saving] { saving->FileSaveAs1Execute(); });
    form.commands.bind(Command::FileClose1Execute, [saving] { saving->FileClose1Execute(); });
    form.commands.bind(Command::FileCloseAll1Execute, [saving] { saving->FileCloseAll1Execute(); });
    // Relays run through runCommand, so Sp02 and Sp03 do exactly what the bound close commands do.
    form.relay(Command::Sp02, [&form] { form.runCommand(Command::FileClose1Execute); });
    form.relay(Command::Sp03, [&form] { form.runCommand(Command::FileCloseAll1Execute); });
    QObject::connect(form.FileClose1, &QAction::triggered, saving, [saving] { saving->FileClose1Execute(); });
    QObject::connect(form.FileCloseAll1, &QAction::triggered, saving,
                     [saving] { saving->FileCloseAll1Execute(); });

    form.commands.bind(Command::ExButton10_Click, [&form, fileSave] {
        // With no pages open, a message is shown instead of the dialog.
        if (form.pages().pageCount() == 0) {
            form.pages().showNoPictureMessage();
            return;
        }
        fileSave->exec();
    });
    // If no button by that name exists under GrBar1, nothing is connected and the command can
    // still be run through the table.
    if (auto* batch = form.GrBar1->findChild<QPushButton*>(QStringLiteral("ExButton10"))) {
        batch->setToolTip(batch->text());
        QObject::connect(batch, &QPushButton::clicked, &form,
                         [&form] { form.runCommand(Command::ExButton10_Click); });
    }
}

} // namespace app
