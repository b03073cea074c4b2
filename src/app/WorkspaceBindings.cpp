#include "app/Bindings.h"
#include "app/SiteAddresses.h"
#include "app/TFormMain.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/annotate/MarkEditor.h"

#include <QAction>
#include <QMenu>

namespace app {

void bindWorkspaceCommands(TFormMain& form) {
    workspace::ImageWorkspace& pages = form.pages();
    form.commands.bind(Command::FileOpen1Execute, [&pages] { pages.FileOpen1Execute(); });
    form.commands.bind(Command::Tbtn05Click, [&pages] { pages.Tbtn05Click(); });
    form.commands.bind(Command::Tbtn06Click, [&pages] { pages.Tbtn06Click(); });
    form.commands.bind(Command::EditCrop1Execute, [&pages] { pages.EditCrop1Execute(); });
    // Opening the file menu copies, exactly like the copy command (and silently without pages).
    form.commands.bind(Command::FileMenuOpened, [&form] { form.runCommand(Command::Tbtn05Click); });

    // The relays bring the captured-images tab forward first (Sp05 has its own check in the form).
    form.relay(Command::Sp01, [&form] { form.runCommand(Command::FileOpen1Execute); });
    form.relay(Command::Sp06, [&form] { form.runCommand(Command::Tbtn06Click); });
    form.relay(Command::Sp18, [&form] { form.runCommand(Command::EditCrop1Execute); });

    // Ctrl+O opens a file where the user is, without switching tabs.
    auto* fileOpen = new QAction(&form);
    fileOpen->setObjectName(QStringLiteral("FileOpen1"));
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileOpen->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(fileOpen, &QAction::triggered, &form,
                     [&form] { form.runCommand(Command::FileOpen1Execute); });
    form.addAction(fileOpen);

    // Edit mode of the active page: Ctrl+E and the page's pop-up menu turn it on and off.
    auto* editor = new workspace::annotate::MarkEditor(pages, SiteAddresses::settingsFile(), &form);
    editor->setObjectName(QStringLiteral("MarkEditor"));
    form.commands.bind(Command::EditMarks1Execute, [editor] { editor->toggle(); });
    auto* editMarks = new QAction(QStringLiteral("편집하기"), &form);
    editMarks->setObjectName(QStringLiteral("EditMarks1"));
    editMarks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    editMarks->setShortcutContext(Qt::WindowShortcut);
    editMarks->setShortcutVisibleInContextMenu(true);
    editMarks->setCheckable(true);
    QObject::connect(editMarks, &QAction::triggered, &form, [&form, editMarks, editor] {
        form.runCommand(Command::EditMarks1Execute);
        editMarks->setChecked(editor->isActive());
    });
    QObject::connect(editor, &workspace::annotate::MarkEditor::activeChanged, editMarks,
                     &QAction::setChecked);
    form.addAction(editMarks);
    QMenu* popup = pages.PopupMenu1();
    popup->addSeparator();
    popup->addAction(editMarks);
}

} // namespace app
