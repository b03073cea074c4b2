#include "core/SafeFileWriter.h"

#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SafeFileWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("target.jpg");

    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void plant(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QStringList folderEntries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(SafeFileWriterTest, CreatesAndReplacesWithExactBytes) {
    const QByteArray first("first\r\n\0binary", 14);
    auto result = core::SafeFileWriter::write(path, first);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(bytesOf(path), first);

    result = core::SafeFileWriter::write(path, "2");
    ASSERT_TRUE(result);
    EXPECT_EQ(bytesOf(path), "2");
    ASSERT_TRUE(core::SafeFileWriter::write(path, QByteArray()));
    EXPECT_EQ(bytesOf(path), "");
    EXPECT_EQ(folderEntries(), QStringList{"target.jpg"}); // no temporary left behind
}

TEST_F(SafeFileWriterTest, KeepsTheModeOfTheFileItReplacesAndFollowsLinks) {
    plant("old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(core::SafeFileWriter::write(path, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = dir.filePath("link.jpg");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(core::SafeFileWriter::write(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(path), "through the link");
}

// A full disk, including a file small enough to sit in any write buffer: the old file keeps every
// byte, no temporary stays behind, and the error names the reason.
TEST_F(SafeFileWriterTest, FullDiskLeavesTheOldFileUntouched) {
    const QByteArray old(300, 'o');
    struct Case {
        const char* name;
        rlim_t room;
        qsizetype size;
    } cases[] = {{"tiny file, no room at all", 0, 5},
                 {"small file, partly room", 100, 200},
                 {"large file", 64 * 1024, 1024 * 1024}};
    for (const Case& c : cases) {
        plant(old);
        core::SafeFileWriter::Result result;
        {
            FullDisk full(c.room);
            result = core::SafeFileWriter::write(path, QByteArray(c.size, 'n'));
        }
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        EXPECT_EQ(bytesOf(path), old) << c.name;
        EXPECT_EQ(folderEntries(), QStringList{"target.jpg"}) << c.name;
    }

    // A new file that cannot be written is not created at all.
    const QString fresh = dir.filePath("fresh.ini");
    {
        FullDisk full(0);
        EXPECT_FALSE(core::SafeFileWriter::write(fresh, "x"));
    }
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(SafeFileWriterTest, RefusesWhatItCannotReplace) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QString folder = dir.filePath("folder");
    const QString missingParent = dir.filePath("no/such/file.txt");
    for (const QString& target : {folder, missingParent, QString()}) {
        const auto result = core::SafeFileWriter::write(target, "x");
        EXPECT_FALSE(result) << target.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(folderEntries(), QStringList{"folder"});
}

} // namespace
