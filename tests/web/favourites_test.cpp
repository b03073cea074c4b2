// Favourites from outside files that may be damaged or hostile: special files in place of shortcuts
// and bookmark files, Firefox bookmark tables with repeated ids and loops, and reading on a worker
// thread so the window never waits for it.
#include "SpecialFiles.h"
#include "web/Favourites.h"

#include <QApplication>
#include <QMenu>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using web::Favourite;

namespace {

const QString Data = QStringLiteral(PIXORA_SOURCE_DIR "/tests/web/data");

// Creates the parent folders first so nested paths such as "Profile 1/Bookmarks" can be written.
// An ASSERT failing here returns only from this helper, and the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A places.sqlite made from the schema fixture and one of the damaged-tree fixtures.
void makePlaces(const QString& path, const QString& fixture) {
    QDir().mkpath(QFileInfo(path).path());
    {
        // A named connection keeps the default one untouched. The inner block closes and destroys
        // `db` before removeDatabase, so no QSqlDatabase object still refers to the connection
        // when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& name : {QStringLiteral("schema.sql"), fixture}) {
            QFile f(Data + "/firefox/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            // Statements are split on ";\n", so each fixture statement must end its line with a
            // semicolon. Empty or blank pieces, such as the one after the last statement, are
            // skipped.
            for (const QString& statement : QString::fromUtf8(f.readAll()).split(";\n", Qt::SkipEmptyParts)) {
                if (statement.trimmed().isEmpty()) continue;
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
}

// The captions along the first child at each level, down to the first address.
QStringList firstPath(const QList<Favourite>& list) {
    QStringList out;
    const QList<Favourite>* level = &list;
    // For [folder A [folder B [address C]]] the walk gives A, B, C. It stops at the first address
    // or at an empty folder, which is then the last caption.
    while (!level->isEmpty()) {
        out << level->first().caption;
        if (!level->first().isFolder()) break;
        level = &level->first().children;
    }
    return out;
}

// Every node counts, folders included: a folder holding two addresses counts 3.
int count(const QList<Favourite>& list) {
    int n = 0;
    for (const Favourite& f : list)
        n += 1 + count(f.children);
    return n;
}

TEST(FavouritesFromDamagedFiles, ShortcutThatIsALinkToADeviceIsSkipped) {
    const special::Watchdog watchdog("reading the favourites fixture folder", 20);
    // The fixture must really be a link, or the skip below would prove nothing.
    ASSERT_TRUE(QFileInfo(Data + "/favourites/zero.url").isSymLink());
    const QList<Favourite> read = web::readShortcutFolder(Data + "/favourites");
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].caption, "Debian");
    EXPECT_FALSE(web::readShortcutFile(Data + "/favourites/zero.url").has_value());
}

TEST(FavouritesFromDamagedFiles, SpecialFilesInPlaceOfShortcutsAndBookmarkFilesAreSkipped) {
    const special::Watchdog watchdog("reading favourites made of special files", 30);
    // Each kind replaces one shortcut, the Chromium Default bookmark file and the Firefox
    // database, while a good shortcut and a good Profile 1 bookmark file stand beside them.
    for (const special::Kind kind : special::all) {
        SCOPED_TRACE(special::name(kind));
        QTemporaryDir home;
        const QString favs = home.filePath("Favorites");
        write(favs + "/good.url", "[InternetShortcut]\r\nURL=https://www.debian.org/\r\n");
        ASSERT_TRUE(special::make(favs + "/special.url", kind));
        const QString config = home.filePath(".config");
        ASSERT_TRUE(special::make(config + "/chromium/Default/Bookmarks", kind));
        write(config + "/chromium/Profile 1/Bookmarks",
              R"({"roots":{"bookmark_bar":{"name":"bar","type":"folder","children":[
                 {"name":"Qt","type":"url","url":"https://www.qt.io/"}]}}})");
        ASSERT_TRUE(special::make(home.filePath(".mozilla/firefox/a.default/places.sqlite"), kind));

        const QList<Favourite> all = web::readAllFavourites(favs, home.path(), config);
        // Only the good shortcut and the Profile 1 group remain. The special Firefox database
        // gives no group at all.
        ASSERT_EQ(all.size(), 2);
        EXPECT_EQ(all[0].caption, "good");
        EXPECT_EQ(all[1].caption, "Chromium 북마크 (Profile 1)");
    }
}

TEST(FavouritesFromDamagedFiles, FirefoxTreesWithRepeatedIdsOrLoopsTakeEachFolderOnce) {
    const special::Watchdog watchdog("reading damaged Firefox bookmark trees", 60);
    struct Case {
        const char* fixture;
        QStringList path;
        int entries;
    };
    // For duplicate-ids the menu, f3 to f30 and Mozilla make 30 captions. The entry count equals
    // the path length, so every entry read lies on that single path.
    QStringList chain{"북마크 메뉴"};
    for (int k = 3; k <= 30; ++k)
        chain << QStringLiteral("f%1").arg(k);
    chain << "Mozilla";
    const Case cases[] = {
        {"duplicate-ids.sql", chain, int(chain.size())},
        {"loops.sql", {"북마크 메뉴", "f3", "f4", "Mozilla"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        const QString places = dir.filePath("places.sqlite");
        makePlaces(places, QString::fromLatin1(c.fixture));
        const QList<Favourite> read = web::readFirefoxPlaces(places);
        EXPECT_EQ(firstPath(read), c.path);
        EXPECT_EQ(count(read), c.entries);
    }
}

TEST(FavouritesFromDamagedFiles, ChromiumTreesNestedBeyondAnyMenuAreCutNotFollowed) {
    // The JSON nests 2000 folders. Fewer than 100 entries read means the depth was cut rather than
    // followed to the address.
    QByteArray deep = R"({"roots":{"bookmark_bar":{"name":"bar","type":"folder","children":[)";
    for (int i = 0; i < 2000; ++i)
        deep += R"({"name":"d","type":"folder","children":[)";
    deep += R"({"name":"Qt","type":"url","url":"https://www.qt.io/"})";
    for (int i = 0; i < 2000; ++i)
        deep += "]}";
    deep += "]}}}";
    const QList<Favourite> read = web::parseChromiumBookmarks(deep);
    EXPECT_LT(count(read), 100);
}

TEST(FavouritesMenu, IsReadOnAWorkerThreadAndFilledWhenDone) {
    const special::Watchdog watchdog("filling the favourites menu", 20); // a reader on this thread blocks
    QMenu menu;
    QSemaphore release;
    QThread* readingThread = nullptr;
    QList<QUrl> opened;
    // The reader runs on a worker thread and is held on the semaphore. The menu is filled only
    // when it returns.
    web::fillFavouritesMenuLater(
        &menu,
        [&] {
            readingThread = QThread::currentThread();
            release.acquire(); // a slow profile: the caller must not wait for this
            return QList<Favourite>{{"Debian", QUrl("https://www.debian.org/"), {}}};
        },
        [&](const QUrl& url) { opened << url; });
    // Back at once, with the reader still busy and the event loop free.
    QCoreApplication::processEvents();
    // The call has returned and events were processed, but the reader is still blocked, so the
    // menu must still be empty.
    EXPECT_TRUE(menu.actions().isEmpty());
    release.release();
    // Once released, the single item must appear within 10 s through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.actions().size() == 1; }, 10000));
    EXPECT_NE(readingThread, qApp->thread());
    // Triggering the item hands its address to the opener given above.
    menu.actions().first()->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.debian.org/")});
}

} // namespace
