#include "core/SafeFileWriter.h"

#include "FullDisk.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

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

// A real full disk (a small tmpfs): ENOSPC, not a size limit. The old file keeps every byte and no
// temporary stays behind, whether the first write fails or one in the middle.
TEST_F(SafeFileWriterTest, ARealFullDiskLeavesTheOldFileUntouched) {
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString target = disk.filePath("target.png");
    const QByteArray old(300, 'o');
    ASSERT_TRUE(core::SafeFileWriter::write(target, old));
    for (const qsizetype size : {qsizetype(5), qsizetype(1024 * 1024)}) {
        if (size == 5) disk.fill();
        const auto result = core::SafeFileWriter::write(target, QByteArray(size, 'n'));
        EXPECT_FALSE(result) << size;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8("디스크 공간이 부족합니다")))
            << result.error.toStdString();
        EXPECT_EQ(bytesOf(target), old) << size;
        const QStringList left =
            QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left == QStringList({"filler", "target.png"}) || left == QStringList{"target.png"})
            << left.join(' ').toStdString();
        disk.free();
    }
}

// A file nobody may write is left alone even by root, and so is anything that is no regular file;
// the message says what stands there rather than guessing a folder.
TEST_F(SafeFileWriterTest, RefusesReadOnlyAndSpecialFilesSayingWhatTheyAre) {
    plant("read only");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    auto result = core::SafeFileWriter::write(path, "new");
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains(QString::fromUtf8("쓰기 권한이 없는"))) << result.error.toStdString();
    EXPECT_EQ(bytesOf(path), "read only");

    const QString fifo = dir.filePath("fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString fifoLink = dir.filePath("fifo-link.png");
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    struct Case {
        QString target;
        const char* says;
    } cases[] = {{fifo, "FIFO"},
                 {fifoLink, "FIFO"},
                 {"/dev/full", "장치"},
                 {"/dev/null", "장치"},
                 {dir.path(), "폴더"}};
    for (const Case& c : cases) {
        result = core::SafeFileWriter::write(c.target, "x");
        EXPECT_FALSE(result) << c.target.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.says))) << result.error.toStdString();
    }
    EXPECT_EQ(folderEntries(), QStringList({"fifo-link.png", "fifo.png", "target.jpg"}));
}

// A user who may write a file of another group than their own cannot give the new file that group:
// the old file stays rather than changing hands. Runs as an unprivileged user in a child process.
TEST_F(SafeFileWriterTest, NeverChangesTheOwnerOrGroupOfTheFileItReplaces) {
    const uid_t nobody = 65534;
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString file = shared + "/report.txt";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QByteArray name = QFile::encodeName(file);
    ASSERT_EQ(::chown(name.constData(), nobody, 0), 0); // group root, which nobody is not in
    ASSERT_EQ(::chmod(name.constData(), 0664), 0);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        const auto written = core::SafeFileWriter::write(file, "new");
        const QByteArray why = written.error.toUtf8();
        (void)!::write(channel[1], why.constData(), size_t(why.size()));
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    char buffer[512] = {};
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer - 1);
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(QString::fromUtf8(buffer, n > 0 ? n : 0).contains(QString::fromUtf8("소유자와 그룹")));
    EXPECT_EQ(bytesOf(file), "old");
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"report.txt"});
}

// Temporaries of saves killed midway are removed by the next save into their folder once a day old;
// younger ones (a save may be running) and anything else stay.
TEST_F(SafeFileWriterTest, TheNextSaveRemovesDayOldTemporariesOfItsOwnPattern) {
    const auto make = [&](const QString& name, qint64 ageSeconds) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 't'));
        f.close();
        const time_t when = ::time(nullptr) - ageSeconds;
        const utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(dir.filePath(name)).constData(), &times), 0);
    };
    const qint64 day = 24 * 60 * 60;
    make(".target.jpg.tmp1x9z", 2 * day); // a killed save of this file
    make(".other.png.tmpk3", day + 60);   // of another file in the folder
    make(".young.png.tmpab", 60);         // perhaps still being written
    make("notes.tmp1", 2 * day);          // not the program's pattern
    make(".hidden.tmpABC", 2 * day);      // nor this
    ASSERT_TRUE(QDir(dir.path()).mkdir(".folder.tmp1"));
    ASSERT_TRUE(core::SafeFileWriter::write(path, "new"));
    EXPECT_EQ(folderEntries(), QStringList({".folder.tmp1", ".hidden.tmpABC", ".young.png.tmpab",
                                            "notes.tmp1", "target.jpg"}));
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
