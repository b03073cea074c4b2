/*
 * Gathers bookmarks from three sources into one tree of Favourite entries and puts them in menus.
 * Internet shortcut files are read from a folder and its subfolders, a Bookmarks JSON file from
 * each profile of five Chromium-family browsers, and Firefox's places.sqlite from a temporary
 * copy; readAllFavourites joins them in that order. Files are read through OutsideFile with size
 * caps, nesting stops past kMaxDepth, captions are cut to kFavouriteMaxLength, and only http,
 * https and file addresses are kept. fillFavouritesMenuLater runs a reader on a pool thread and
 * fills the menu when it finishes.
 */
#include "web/Favourites.h"

#include "core/OutsideFile.h"
#include "core/SafeFileWriter.h"
#include "core/SiteAddresses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace web {

namespace {
constexpr qint64 kMaxShortcutBytes = 64 * 1024;
constexpr qint64 kMaxBookmarksBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxPlacesBytes = 256 * 1024 * 1024;
constexpr int kMaxDepth = 32;

// A copy of a browser's file, made through the checked reader so a FIFO or device in its place never
// blocks and a huge one is not copied.
bool copyOutsideFile(const QString& from, const QString& to, qint64 limit) {
    const core::OutsideFile file = core::OutsideFile::read(from, limit);
    // False when the read fails or when the write fails.
    return file.ok() && core::SafeFileWriter::write(to, file.bytes);
}

QString cut(const QString& caption) {
    // Longer captions keep the first kFavouriteMaxLength characters and gain "..", so they end up
    // two characters over the limit.
    return caption.size() > kFavouriteMaxLength ? caption.left(kFavouriteMaxLength) + QStringLiteral("..")
                                                : caption;
}
} // namespace

QString favouriteCaption(const QString& fileName) {
    // Drops the last four characters, the ".url" extension; names shorter than four characters
    // give an empty caption.
    return cut(fileName.left(std::max<qsizetype>(0, fileName.size() - 4)));
}

bool isFavouriteAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The scheme is lower-cased, so "HTTPS" passes; an invalid URL fails whatever its scheme.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("file"));
}

std::optional<QUrl> readShortcutFile(const QString& path) {
    const core::OutsideFile file = core::OutsideFile::read(path, kMaxShortcutBytes);
    // A file that holds a NUL byte is rejected outright; that also excludes UTF-16 shortcut files.
    if (!file.ok() || file.bytes.contains('\0')) return std::nullopt;
    const QByteArray& bytes = file.bytes;
    bool inSection = false;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Every section header resets the flag, so only URL= lines inside [InternetShortcut]
            // count, with the header matched in any case.
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || !line.toLower().startsWith("url=")) continue;
        const QUrl url(QString::fromUtf8(line.mid(4)).trimmed(), QUrl::StrictMode);
        // Only the first URL= line of the section is used; an invalid or unsupported address ends
        // the search with nothing.
        if (isFavouriteAddress(url)) return url;
        return std::nullopt;
    }
    return std::nullopt;
}

static QList<Favourite> readFolder(const QString& folder, int depth) {
    QList<Favourite> out;
    if (depth > kMaxDepth) return out;
    QDir dir(folder);
    // NoSymLinks keeps linked folders out, so a link back up the tree cannot repeat it. Subfolders
    // come first, then shortcuts, each sorted by name ignoring case. A subfolder is listed even
    // when it holds no shortcut.
    const QFileInfoList subFolders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subFolders) {
        Favourite f{cut(sub.fileName()), QUrl(), readFolder(sub.filePath(), depth + 1)};
        out << f;
    }
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.url")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        if (const std::optional<QUrl> url = readShortcutFile(file.filePath()))
            out << Favourite{favouriteCaption(file.fileName()), *url, {}};
    return out;
}

QList<Favourite> readShortcutFolder(const QString& folder) {
    return readFolder(folder, 0);
}

static QList<Favourite> chromiumNodes(const QJsonArray& nodes, int depth) {
    QList<Favourite> out;
    if (depth > kMaxDepth) return out;
    for (const QJsonValue& v : nodes) {
        const QJsonObject node = v.toObject();
        const QString type = node.value(QStringLiteral("type")).toString();
        const QString name = cut(node.value(QStringLiteral("name")).toString());
        // Nodes of any other type are skipped; a url node without a name shows its address
        // instead.
        if (type == QLatin1String("folder")) {
            out << Favourite{name, QUrl(),
                             chromiumNodes(node.value(QStringLiteral("children")).toArray(), depth + 1)};
        } else if (type == QLatin1String("url")) {
            const QUrl url(node.value(QStringLiteral("url")).toString());
            if (isFavouriteAddress(url))
                out << Favourite{name.isEmpty() ? cut(url.toString()) : name, url, {}};
        }
    }
    return out;
}

QList<Favourite> parseChromiumBookmarks(const QByteArray& json) {
    const QJsonObject roots =
        QJsonDocument::fromJson(json).object().value(QStringLiteral("roots")).toObject();
    QList<Favourite> out;
    // The three roots are taken in this fixed order; a root with nothing usable is left out.
    for (const char* key : {"bookmark_bar", "other", "synced"}) {
        const QJsonObject root = roots.value(QLatin1String(key)).toObject();
        const QList<Favourite> children = chromiumNodes(root.value(QStringLiteral("children")).toArray(), 0);
        if (children.isEmpty()) continue;
        out << Favourite{cut(root.value(QStringLiteral("name")).toString()), QUrl(), children};
    }
    return out;
}

QList<Favourite> readChromiumBookmarks(const QString& configHome) {
    static const QList<std::pair<const char*, const char*>> browsers = {
        {"chromium", "Chromium"},   {"google-chrome", "Chrome"},
        {"microsoft-edge", "Edge"}, {"BraveSoftware/Brave-Browser", "Brave"},
        {"vivaldi", "Vivaldi"},
    };
    QList<Favourite> out;
    for (const auto& [folder, label] : browsers) {
        const QDir base(configHome + QLatin1Char('/') + QLatin1String(folder));
        if (!base.exists()) continue;
        // Every subfolder is tried as a profile. Those without a readable Bookmarks file, or with
        // nothing usable in it, are skipped.
        for (const QFileInfo& profile : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const core::OutsideFile file = core::OutsideFile::read(
                profile.filePath() + QStringLiteral("/Bookmarks"), kMaxBookmarksBytes);
            if (!file.ok()) continue;
            const QList<Favourite> roots = parseChromiumBookmarks(file.bytes);
            if (roots.isEmpty()) continue;
            QString caption = QString::fromUtf8(label) + QStringLiteral(" 북마크");
            // The profile folder's name is added to the caption unless it is "Default".
            if (profile.fileName() != QLatin1String("Default"))
                caption += QStringLiteral(" (") + profile.fileName() + ')';
            out << Favourite{caption, QUrl(), roots};
        }
    }
    return out;
}

QList<Favourite> readFirefoxPlaces(const QString& placesFile) {
    // A copy, so the lock of a running Firefox is never touched and its file never changes.
    QTemporaryDir dir;
    // QTemporaryDir removes the copies when the function returns.
    if (!dir.isValid()) return {};
    const QString copy = dir.filePath(QStringLiteral("places.sqlite"));
    if (!copyOutsideFile(placesFile, copy, kMaxPlacesBytes)) return {};
    // The write-ahead log is copied too when it exists, so bookmarks not yet merged into the main
    // file are read; without it, the main copy is read alone.
    copyOutsideFile(placesFile + QStringLiteral("-wal"), copy + QStringLiteral("-wal"), kMaxPlacesBytes);

    struct Row {
        qint64 parent;
        int type;
        QString title;
        QString url;
    };
    QHash<qint64, QList<std::pair<qint64, Row>>> byParent;
    QHash<qint64, QString> rootNames;
    // A unique connection name keeps calls running at the same time on different threads from
    // sharing or replacing each other's connection.
    const QString connection =
        QStringLiteral("firefox-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery q(db);
            // Ordering by parent and position gives each folder's children in the browser's order.
            // The LEFT JOIN keeps rows that have no place, with a null url.
            if (q.exec(QStringLiteral(
                    "SELECT b.id, b.parent, b.type, b.title, p.url, b.guid FROM moz_bookmarks b "
                    "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.parent, b.position"))) {
                while (q.next()) {
                    const Row row{q.value(1).toLongLong(), q.value(2).toInt(), q.value(3).toString(),
                                  q.value(4).toString()};
                    byParent[row.parent] << std::make_pair(q.value(0).toLongLong(), row);
                    const QString guid = q.value(5).toString();
                    // The three built-in roots are recognised by their fixed guids and given the
                    // display names used below; all other rows are only grouped by parent.
                    if (guid == QLatin1String("menu________"))
                        rootNames.insert(q.value(0).toLongLong(), QStringLiteral("북마크 메뉴"));
                    if (guid == QLatin1String("toolbar_____"))
                        rootNames.insert(q.value(0).toLongLong(), QStringLiteral("북마크 도구 모음"));
                    if (guid == QLatin1String("unfiled_____"))
                        rootNames.insert(q.value(0).toLongLong(), QStringLiteral("기타 북마크"));
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);

    // A damaged or hostile file may repeat ids or make a folder its own ancestor: every id is taken
    // once, at its first place, so the tree stays as small as the table and loops end.
    QSet<qint64> visited;
    // Returns the entries under parent. Type 2 rows recurse as folders and are dropped when empty,
    // type 1 rows become addresses, and other types are skipped. An untitled address shows its
    // URL.
    std::function<QList<Favourite>(qint64, int)> build = [&](qint64 parent, int depth) {
        QList<Favourite> out;
        if (depth > kMaxDepth) return out;
        for (const auto& [id, row] : byParent.value(parent)) {
            if (visited.contains(id)) continue;
            visited.insert(id);
            if (row.type == 2) {
                const QList<Favourite> children = build(id, depth + 1);
                if (!children.isEmpty()) out << Favourite{cut(row.title), QUrl(), children};
            } else if (row.type == 1) {
                const QUrl url(row.url);
                if (isFavouriteAddress(url))
                    out << Favourite{cut(row.title.isEmpty() ? row.url : row.title), url, {}};
            }
        }
        return out;
    };
    QList<Favourite> out;
    for (const QString& name :
         {QStringLiteral("북마크 메뉴"), QStringLiteral("북마크 도구 모음"), QStringLiteral("기타 북마크")}) {
        // Reverse lookup from display name to row id, with -1 when that root is missing.
        const qint64 id = rootNames.key(name, -1);
        if (id < 0 || visited.contains(id)) continue;
        // The root is marked before descending, so a row that names the root as its own child is
        // not added again.
        visited.insert(id);
        const QList<Favourite> children = build(id, 0);
        if (!children.isEmpty()) out << Favourite{name, QUrl(), children};
    }
    return out;
}

QList<Favourite> readFirefoxBookmarks(const QString& home) {
    QList<Favourite> out;
    const QDir base(home + QStringLiteral("/.mozilla/firefox"));
    if (!base.exists()) return out;
    // Each profile folder that holds a places.sqlite file becomes one top-level folder named after
    // the profile.
    for (const QFileInfo& profile : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString places = profile.filePath() + QStringLiteral("/places.sqlite");
        if (!QFile::exists(places)) continue;
        const QList<Favourite> roots = readFirefoxPlaces(places);
        if (!roots.isEmpty())
            out << Favourite{QStringLiteral("Firefox 북마크 (") + profile.fileName() + ')', QUrl(), roots};
    }
    return out;
}

QList<Favourite> readAllFavourites(const QString& shortcutFolder, const QString& home,
                                   const QString& configHome) {
    QList<Favourite> out = readShortcutFolder(shortcutFolder);
    out += readChromiumBookmarks(configHome);
    out += readFirefoxBookmarks(home);
    return out;
}

QString favouritesFolder() {
    const QString configured =
        core::SiteAddresses::setting(QStringLiteral("Web"), QStringLiteral("Favorites")).trimmed();
    // A blank setting falls back to the Favorites folder in the home directory.
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/Favorites") : configured;
}

void fillFavouritesMenuLater(QMenu* menu, std::function<QList<Favourite>()> read,
                             const std::function<void(const QUrl&)>& open) {
    // The watcher is a child of the menu, so it and its connection go away if the menu is deleted
    // before the read ends. The handler runs in the menu's thread.
    auto* watcher = new QFutureWatcher<QList<Favourite>>(menu);
    QObject::connect(watcher, &QFutureWatcher<QList<Favourite>>::finished, menu, [menu, watcher, open] {
        fillFavouritesMenu(menu, watcher->result(), open);
        // deleteLater, because the watcher is still emitting the signal being handled.
        watcher->deleteLater();
    });
    // read runs on a pool thread, so it must not touch the menu or any other widget.
    watcher->setFuture(QtConcurrent::run(std::move(read)));
}

void fillFavouritesMenu(QMenu* menu, const QList<Favourite>& entries,
                        const std::function<void(const QUrl&)>& open) {
    for (const Favourite& f : entries) {
        if (f.isFolder()) {
            QMenu* sub = menu->addMenu(f.caption);
            fillFavouritesMenu(sub, f.children, open);
        } else {
            QAction* a = menu->addAction(f.caption);
            a->setData(f.url);
            a->setStatusTip(QLatin1Char('|') + f.url.toDisplayString());
            // The URL is captured by value, so each action keeps working after entries is gone.
            QObject::connect(a, &QAction::triggered, menu, [open, url = f.url] { open(url); });
        }
    }
}

} // namespace web
