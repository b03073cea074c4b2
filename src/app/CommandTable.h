#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVector>

namespace app {

// The five menus of the main window, in order.
enum class Menu { File, Capture, Options, Favourites, About, None };

// One button of the top panel with its menu item.
struct ButtonSpec {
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
    QString name; // handler name
    Menu menu;
    QString caption;
    QString status;
    QKeySequence key;
};

// The twenty buttons Sp01..Sp20 in order.
const QVector<ButtonSpec>& buttonSpecs();
// The menu items that have no button.
const QVector<MenuItemSpec>& menuItemSpecs();
// Names of the items of a menu in order ("-" is a separator).
const QStringList& menuLayout(Menu menu);
// Menu titles in order.
QString menuTitle(Menu menu);

// Which top-panel button a key that reached the main window's key handler presses:
// Alt+F2..Alt+F11 press Sp01..Sp10; otherwise F2..F11 press Sp11..Sp20 whatever Shift or Ctrl is held.
// An empty result means the key is not the handler's. `consumed` tells whether the key stops there.
struct KeyDispatch {
    QString button;
    bool consumed = false;
};
KeyDispatch buttonForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace app
