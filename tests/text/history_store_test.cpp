// The capture history's database: rows, the word search in Korean and English, the size and age limits,
// and a damaged file.
#include "data/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Builds the smallest entry the store needs: 640x480 and a picture name taken from the key, so key
// "0" gives "0.png", which the prune test looks for among the returned names. The bytes, 100
// unless given, are what totalBytes() adds up and what prune() weighs against its size limit.
data::HistoryEntry capture(const QString& key, const QString& kind, const QDateTime& taken,
                           qint64 bytes = 100) {
    data::HistoryEntry e;
    e.key = key;
    e.kind = kind;
    e.taken = taken;
    e.size = QSize(640, 480);
    e.picture = key + ".png";
    e.bytes = bytes;
    return e;
}

// Keeps only the permission bits (mask 0777), so the result compares directly with 0700 or 0600
// whatever the file type. It gives 0 when stat fails, so a missing file fails the check instead of
// passing by accident.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Each test gets a fresh temporary directory. dir is declared before folder, so it exists when
// folder is built from it. The History folder itself is not created here, so open() has to make
// it; only the damaged-file test makes it first. base is a fixed time, so the day offsets below
// land on the same instants in every run.
class HistoryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath("History");
    QDateTime base = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
};

TEST_F(HistoryStoreTest, FilesArePrivateAndRowsComeNewestFirst) {
    data::HistoryStore store(folder);
    ASSERT_TRUE(store.open()) << store.lastError().toStdString();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder + "/History.db"), 0600u);
    // Ids are positive on success, which is what the ASSERT_GT checks rely on.
    const qint64 a = store.add(capture("a", "screen", base), "thumb-a");
    const qint64 b = store.add(capture("b", "area", base.addSecs(60)), "thumb-b");
    ASSERT_GT(a, 0) << store.lastError().toStdString();
    ASSERT_GT(b, 0);
    // A second add with an existing key gives 0 and leaves the first row unchanged.
    EXPECT_EQ(store.add(capture("a", "screen", base), "dup"), 0) << "keys are unique";
    // An empty filter matches every row, ordered by the time taken rather than by insertion: b is
    // 60 s newer than a, so it comes first.
    EXPECT_EQ(store.find({}), (QList<qint64>{b, a}));
    EXPECT_EQ(store.thumbnail(a), QByteArray("thumb-a"));
    ASSERT_TRUE(store.addFile("b", "/home/u/one.jpg"));
    ASSERT_TRUE(store.addFile("b", "/home/u/two.png"));
    // The attached files come back in the order they were added.
    EXPECT_EQ(store.entry(b)->files, (QStringList{"/home/u/one.jpg", "/home/u/two.png"}));
    // Both new rows count as unread. Setting words on one, even a single letter, takes it out of
    // the unread list.
    EXPECT_EQ(store.unread(10).size(), 2);
    ASSERT_TRUE(store.setWords(a, "x"));
    EXPECT_EQ(store.unread(10).size(), 1);
}

TEST_F(HistoryStoreTest, SearchFindsKoreanAndEnglishWordsAndPartsOfWords) {
    data::HistoryStore store(folder);
    ASSERT_TRUE(store.open());
    const qint64 dialog = store.add(capture("1", "window", base), {});
    const qint64 error = store.add(capture("2", "area", base.addDays(1)), {});
    const qint64 table = store.add(capture("3", "screen", base.addDays(2)), {});
    store.setWords(dialog, "파일을 저장하시겠습니까?\nSave changes before closing");
    store.setWords(error, "Connection refused: 서버에 연결할 수 없습니다");
    store.setWords(table, "주문 번호 | 고객명 | 금액\n2024-0117 | 김철수 | 35,000원");

    // Each query with the ids it must find, newest first. The empty query finds all three: table
    // (day 2), then error (day 1), then dialog (day 0). "저장 refused" finds nothing, so every term
    // must match within the same capture.
    const struct {
        const char* query;
        QList<qint64> found;
    } cases[] = {
        {"저장", {dialog}},                                 // a two-syllable Korean word
        {"저장하시겠", {dialog}},                           // part of a longer Korean word
        {"연결", {error}},        {"서버에 연결", {error}}, // two terms, both needed
        {"chang", {dialog}},                                // part of an English word
        {"SAVE", {dialog}},                                 // Latin letters without case
        {"refus", {error}},       {"철수", {table}},
        {"0117", {table}},        {"35,000원", {table}},
        {"저장 refused", {}},                // terms from different captures
        {"없는말", {}},           {"%", {}}, // no wildcard
        {"\"quoted", {}},         {"", {table, error, dialog}},
    };
    for (const auto& c : cases) {
        data::HistoryFilter filter;
        // The literals are UTF-8 bytes, so they are decoded explicitly before they become the
        // search words.
        filter.words = QString::fromUtf8(c.query);
        EXPECT_EQ(store.find(filter), c.found) << c.query;
    }

    data::HistoryFilter byKind;
    byKind.kind = "area";
    EXPECT_EQ(store.find(byKind), QList<qint64>{error});
    data::HistoryFilter byDate;
    // Only error is found, so "from" includes its bound (error is exactly day 1) and "until"
    // excludes its bound (table is exactly day 2).
    byDate.from = base.addDays(1);
    byDate.until = base.addDays(2);
    EXPECT_EQ(store.find(byDate), QList<qint64>{error});

    // The index follows changed and removed texts.
    store.setWords(dialog, "다른 글자");
    // Replacing the words must also drop the old words from the index; otherwise this part of the
    // old text would still be found.
    data::HistoryFilter old;
    old.words = "저장하시";
    EXPECT_TRUE(store.find(old).isEmpty());
    store.remove(error);
    // After remove() the row's words must no longer be searchable either.
    old.words = "Connection";
    EXPECT_TRUE(store.find(old).isEmpty());
}

TEST_F(HistoryStoreTest, PruneKeepsTheNewestWithinTheSizeAndAge) {
    data::HistoryStore store(folder);
    ASSERT_TRUE(store.open());
    // Ten captures of 1000 bytes each, taken on days 0 to 9.
    for (int i = 0; i < 10; ++i)
        store.add(capture(QString::number(i), "screen", base.addDays(i), 1000), {});
    // 10 000 bytes in all; at most 3 500 may stay: the three newest.
    QStringList gone = store.prune(3500, 0, base.addDays(10));
    // prune() returns the picture names of the rows it removed, so the caller can delete those
    // files. Keeping four rows would take 4000 bytes, over 3500, so days 0 to 6 go. The age
    // argument 0 removes nothing by age here.
    EXPECT_EQ(gone.size(), 7);
    EXPECT_TRUE(gone.contains("0.png"));
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(store.totalBytes(), 3000);
    EXPECT_EQ(store.entry(store.find({}).first())->key, "9");
    // Kept for two days, seen from day 10: day 7 goes, day 8 (exactly two days old) stays.
    gone = store.prune(1LL << 40, 2, base.addDays(10));
    EXPECT_EQ(gone, QStringList{"7.png"});
    // clear() returns the names of the last two pictures, those of days 8 and 9.
    EXPECT_TRUE(store.clear().size() == 2);
    EXPECT_EQ(store.count(), 0);
}

TEST_F(HistoryStoreTest, RedactedPictureReplacesPictureAndText) {
    data::HistoryStore store(folder);
    ASSERT_TRUE(store.open());
    const qint64 id = store.add(capture("k", "area", base), "before");
    store.setWords(id, "비밀번호 hunter2");
    // The row is found by key. The old picture's name comes back so the caller can delete that
    // file, and the new size and thumbnail are stored with it.
    const std::optional<QString> old = store.replacePicture("k", "k2.png", 50, QSize(10, 10), "after");
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, "k.png");
    EXPECT_EQ(store.thumbnail(id), QByteArray("after"));
    // The row is unread again, so its text is read anew from the new picture.
    EXPECT_FALSE(store.entry(id)->read);
    data::HistoryFilter secret;
    secret.words = "hunter2";
    // The words read from the old picture are dropped from the index with it.
    EXPECT_TRUE(store.find(secret).isEmpty());
    // An unknown key gives no value and changes nothing.
    EXPECT_FALSE(store.replacePicture("none", "x.png", 1, {}, {}));
}

TEST_F(HistoryStoreTest, DamagedDatabaseIsSetAsideAndANewOneStarts) {
    // The folder is made first so a file can be planted before the store opens.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QByteArray& bytes :
         {QByteArray("this is not a database at all, just some text" + QByteArray(5000, 'x')),
          QByteArray("SQLite format 3\0" + QByteArray(4080, '\x07'), 4096)}) {
        // The first content is plain text. The second starts with the SQLite header string but its
        // body is not a valid database.
        QFile f(folder + "/History.db");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        data::HistoryStore store(folder);
        QString report;
        // open() still succeeds. The report names the damage in Korean, and the store takes new
        // rows in a fresh file.
        ASSERT_TRUE(store.open(&report)) << store.lastError().toStdString();
        EXPECT_TRUE(report.contains("손상")) << report.toStdString();
        EXPECT_GT(store.add(capture("new", "screen", base), {}), 0);
    }
    // Both damaged files are kept for the user.
    EXPECT_EQ(QDir(folder).entryList({"History.db.damaged-*"}).size(), 2);
}

} // namespace
