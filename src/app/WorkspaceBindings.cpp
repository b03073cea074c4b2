#include "app/Bindings.h"
#include "app/SiteAddresses.h"
#include "app/TFormMain.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PinWindow.h"
#include "workspace/annotate/MarkEditor.h"
#include "workspace/annotate/MarkTools.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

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
    fileOpen->setAutoRepeat(false);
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
    editMarks->setAutoRepeat(false);
    editMarks->setShortcutVisibleInContextMenu(true);
    editMarks->setCheckable(true);
    QObject::connect(editMarks, &QAction::triggered, &form, [&form, editMarks, editor] {
        form.runCommand(Command::EditMarks1Execute);
        editMarks->setChecked(editor->isActive());
    });
    QObject::connect(editor, &workspace::annotate::MarkEditor::activeChanged, editMarks,
                     &QAction::setChecked);
    form.addAction(editMarks);

    // A page, or its band, floating above every window.
    auto* pin = new QAction(workspace::annotate::pinIcon(), QStringLiteral("화면에 고정"), &form);
    pin->setObjectName(QStringLiteral("PinPicture1"));
    pin->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    pin->setShortcutContext(Qt::WindowShortcut);
    pin->setAutoRepeat(false); // opens a window: once per press
    pin->setShortcutVisibleInContextMenu(true);
    pin->setStatusTip(
        QStringLiteral("|그림이나 선택한 부분을 다른 창들 위에 띄웁니다 (휠: 확대/축소, Esc: 닫기)"));
    QObject::connect(pin, &QAction::triggered, &form, [&pages] { workspace::pinActivePicture(pages); });
    form.addAction(pin);

    QMenu* popup = pages.PopupMenu1();
    popup->addSeparator();
    popup->addAction(editMarks);
    popup->addAction(pin);

    // The mark-up menu of the menu bar: edit mode, its tools with their keys, and pinning.
    QMenu* markup = form.menuBar()->addMenu(QStringLiteral("마크업"));
    markup->setObjectName(QStringLiteral("MarkupMenu"));
    markup->addAction(editMarks);
    editMarks->setIcon(workspace::annotate::editModeIcon());
    markup->addSeparator();
    markup->addActions(editor->toolActions()->actions());
    markup->addSeparator();
    markup->addAction(pin);
}

} // namespace app
