#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace app {

// Every command the main window can run. Buttons, menu items, keys and other windows name a command by
// this type, so a misspelt command does not compile.
enum class Command : int {
    // The twenty buttons of the top panel, in order.
    Sp01,
    Sp02,
    Sp03,
    Sp04,
    Sp05,
    Sp06,
    Sp07,
    Sp08,
    Sp09,
    Sp10,
    Sp11,
    Sp12,
    Sp13,
    Sp14,
    Sp15,
    Sp16,
    Sp17,
    Sp18,
    Sp19,
    Sp20,
    // Menu items without a button.
    OptionsMinimize1Execute,
    OptionsAutomatic1Execute,
    OptionsDelay1Execute,
    FilePrintSetup1Execute,
    N21Click,
    HelpAboutItemClick,
    Button4Click,
    N11Click,
    // Handlers the relays and other entry points share.
    FileOpen1Execute,
    Tbtn05Click,
    Tbtn06Click,
    EditCrop1Execute,
    FileMenuOpened,
    FileSaveAs1Execute,
    FileClose1Execute,
    FileCloseAll1Execute,
    ExButton10_Click,
    // Edit mode of the active image page (Ctrl+E, the page's pop-up menu).
    EditMarks1Execute,
    // Text recognition: the active page or its band (page pop-up menu, "캡쳐하기"), and a dragged screen
    // area straight to the clipboard (Ctrl+T).
    TextExtract1Execute,
    AreaText1Execute,
    // Screen recording (F12 starts and stops).
    RecordScreen1Execute,
    // Scrolling capture of a window or an area (Shift+F12).
    ScrollCapture1Execute,
    // The capture history window "캡쳐 기록" ("캡쳐하기").
    History1Execute,
    Count
};
inline constexpr int kCommandCount = static_cast<int>(Command::Count);

// The handler name of a command ("Sp04", "FileSaveAs1Execute"), for object names and messages.
QString commandName(Command command);
// The button Sp01..Sp20 at `index` 0..19.
constexpr Command buttonCommand(int index) {
    return static_cast<Command>(static_cast<int>(Command::Sp01) + index);
}

// What each command runs. Each command is bound exactly once; binding one twice or running one that
// was never bound stops the program with the command's name, so a test finds either mistake at once.
class CommandHandlers {
public:
    void bind(Command command, std::function<void()> work);
    // Replaces an existing binding; for tests that observe which command runs.
    void rebind(Command command, std::function<void()> work);
    bool isBound(Command command) const { return bound_[index(command)]; }
    void run(Command command) const;

private:
    static std::size_t index(Command command) { return static_cast<std::size_t>(command); }
    std::array<std::function<void()>, kCommandCount> work_;
    std::array<bool, kCommandCount> bound_{};
};

// The five menus of the main window, in order.
enum class Menu { File, Capture, Options, Favourites, About, None };

// One button of the top panel with its menu item.
struct ButtonSpec {
    Command command;
    QString name;     // "Sp01"
    QString caption;  // text on the button
    QString tooltip;  // first half of the hint
    QString status;   // second half of the hint, shown in the first status panel
    QKeySequence key; // the menu item's shortcut; empty when the key reaches the window's key handler
    Menu menu;        // menu holding the item, or None
    QString menuCaption;
    bool showsImagesTab; // brings the captured-images tab to the front before running

    QString hint() const { return tooltip + QLatin1Char('|') + status; }
};

// A menu item without a button.
struct MenuItemSpec {
    Command command;
    Menu menu;
    QString caption;
    QString status;
    QKeySequence key;
};

// The twenty buttons Sp01..Sp20 in order.
const QVector<ButtonSpec>& buttonSpecs();
// The menu items that have no button.
const QVector<MenuItemSpec>& menuItemSpecs();
// The items of a menu in order; an empty entry is a separator.
const QVector<std::optional<Command>>& menuLayout(Menu menu);
// Menu titles in order.
QString menuTitle(Menu menu);

// Which top-panel button a key that reached the main window's key handler presses:
// Alt+F2..Alt+F11 press Sp01..Sp10; otherwise F2..F11 press Sp11..Sp20 whatever Shift or Ctrl is held.
// An empty result means the key is not the handler's. `consumed` tells whether the key stops there.
struct KeyDispatch {
    std::optional<Command> button;
    bool consumed = false;
};
KeyDispatch buttonForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace app
