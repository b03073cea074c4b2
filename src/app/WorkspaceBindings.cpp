#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>

namespace app {

void bindWorkspaceCommands(TFormMain& form) {
    workspace::ImageWorkspace& pages = form.pages();
    auto handler = [&form](const char* name, const std::function<void()>& work) {
        form.commands.insert(QString::fromLatin1(name), work);
    };
    handler("FileOpen1Execute", [&pages] { pages.FileOpen1Execute(); });
    handler("Tbtn05Click", [&pages] { pages.Tbtn05Click(); });
    handler("Tbtn06Click", [&pages] { pages.Tbtn06Click(); });
    handler("EditCrop1Execute", [&pages] { pages.EditCrop1Execute(); });
    // Opening the file menu copies, exactly like the copy command (and silently without pages).
    handler("FileMenuOpened", [&form] { form.runCommand(QStringLiteral("Tbtn05Click")); });

    // The relays bring the captured-images tab forward first (Sp05 has its own check in the form).
    form.relay(QStringLiteral("Sp01"), [&form] { form.runCommand(QStringLiteral("FileOpen1Execute")); });
    form.relay(QStringLiteral("Sp06"), [&form] { form.runCommand(QStringLiteral("Tbtn06Click")); });
    form.relay(QStringLiteral("Sp18"), [&form] { form.runCommand(QStringLiteral("EditCrop1Execute")); });

    // Ctrl+O opens a file where the user is, without switching tabs.
    auto* fileOpen = new QAction(&form);
    fileOpen->setObjectName(QStringLiteral("FileOpen1"));
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileOpen->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(fileOpen, &QAction::triggered, &form,
                     [&form] { form.runCommand(QStringLiteral("FileOpen1Execute")); });
    form.addAction(fileOpen);
}

} // namespace app
