#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QMenu;
class QObject;

namespace web {

// One entry of the favourites menu: a folder (a sub-menu) or an address.
struct Favourite {
    QString caption;
    QUrl url; // empty for a folder
    QList<Favourite> children;
    bool isFolder() const { return url.isEmpty(); }
};

// Longest caption of a favourite; longer ones are cut and end in "..".
constexpr int kFavouriteMaxLength = 200;
QString favouriteCaption(const QString& fileName);

// Only these addresses are ever opened from a favourite or a typed address; nothing starts a program.
bool isFavouriteAddress(const QUrl& url);

// The address of a shortcut file ([InternetShortcut] URL=...), or nothing when the file is damaged or
// names an address that is not opened.
std::optional<QUrl> readShortcutFile(const QString& path);

// A folder of shortcut files: a sub-folder per sub-menu (first), then a shortcut per item, each in
// name order. Damaged files are skipped.
QList<Favourite> readShortcutFolder(const QString& folder);

// The bookmarks of the Chromium-family browsers under `configHome` (one entry per browser profile
// with bookmarks), and of Firefox under `home`/.mozilla/firefox (read from a copy of places.sqlite, so a
// running Firefox's lock is never touched). Damaged files are skipped.
QList<Favourite> readChromiumBookmarks(const QString& configHome);
QList<Favourite> parseChromiumBookmarks(const QByteArray& json);
QList<Favourite> readFirefoxBookmarks(const QString& home);
QList<Favourite> readFirefoxPlaces(const QString& placesFile);

// The whole menu: the shortcut folder, then the browsers' bookmarks as sub-menus.
QList<Favourite> readAllFavourites(const QString& shortcutFolder, const QString& home,
                                   const QString& configHome);
// The folder of shortcut files from the settings (section "Web", key "Favorites"); ~/Favorites when absent.
QString favouritesFolder();

// Runs `read` on a worker thread and fills `menu` with what it found once it is done (on the menu's
// thread), so a large or slow profile never holds up the window. Nothing happens when the menu is gone
// by then.
void fillFavouritesMenuLater(QMenu* menu, std::function<QList<Favourite>()> read,
                             const std::function<void(const QUrl&)>& open);

// Fills `menu` with `entries`; choosing an address calls `open` with it.
void fillFavouritesMenu(QMenu* menu, const QList<Favourite>& entries,
                        const std::function<void(const QUrl&)>& open);

} // namespace web
