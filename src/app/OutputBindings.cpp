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
    saving->setObjectName(QStringLiteral("SaveCommands"));
    // Created once and kept until the program ends, like every window of the program.
    auto* fileSave = new output::TF_FileSave(*saving, &form);

    form.commands.insert(QStringLiteral("FileSaveAs1Execute"), [saving] { saving->FileSaveAs1Execute(); });
    form.commands.insert(QStringLiteral("FileClose1Execute"), [saving] { saving->FileClose1Execute(); });
    form.commands.insert(QStringLiteral("FileCloseAll1Execute"),
                         [saving] { saving->FileCloseAll1Execute(); });
    form.relay(QStringLiteral("Sp02"), [saving] { saving->FileClose1Execute(); });
    form.relay(QStringLiteral("Sp03"), [saving] { saving->FileCloseAll1Execute(); });
    QObject::connect(form.FileClose1, &QAction::triggered, saving, [saving] { saving->FileClose1Execute(); });
    QObject::connect(form.FileCloseAll1, &QAction::triggered, saving,
                     [saving] { saving->FileCloseAll1Execute(); });

    form.commands.insert(QStringLiteral("ExButton10_Click"), [&form, fileSave] {
        if (form.pages().pageCount() == 0) {
            core::showMessage(&form, QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!"));
            return;
        }
        fileSave->exec();
    });
    if (auto* batch = form.GrBar1->findChild<QPushButton*>(QStringLiteral("ExButton10"))) {
        batch->setToolTip(batch->text());
        QObject::connect(batch, &QPushButton::clicked, &form,
                         [&form] { form.runCommand(QStringLiteral("ExButton10_Click")); });
    }
}

} // namespace app
