// Reading files from outside the program: special files are refused at once, sizes are counted while
// reading, and the INI reader built on it survives a FIFO or a device in place of its file.
#include "SpecialFiles.h"
#include "core/IniFile.h"
#include "core/OutsideFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using core::OutsideFile;
using Status = core::OutsideFile::Status;

namespace {

// The file is closed and flushed when `f` goes out of scope. A failed ASSERT_TRUE here only leaves
// this helper, so the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(OutsideFile, RegularFilesAreReadWholeAndEverythingElseIsRefusedAtOnce) {
    QTemporaryDir dir;
    write(dir.filePath("plain.txt"), "hello");
    write(dir.filePath("empty.txt"), "");
    QDir().mkpath(dir.filePath("folder"));
    QFile::link(dir.filePath("plain.txt"), dir.filePath("link.txt"));

    const OutsideFile plain = OutsideFile::read(dir.filePath("plain.txt"), 100);
    EXPECT_TRUE(plain.ok());
    EXPECT_EQ(plain.bytes, "hello");
    EXPECT_TRUE(OutsideFile::read(dir.filePath("empty.txt"), 100).ok());
    EXPECT_EQ(OutsideFile::read(dir.filePath("link.txt"), 100).bytes, "hello"); // a link to a file is fine
    EXPECT_TRUE(OutsideFile::read(dir.filePath("missing.txt"), 100).missing());
    // A path whose parent folder is absent is also reported as missing, not as a different
    // failure.
    EXPECT_TRUE(OutsideFile::read(dir.filePath("missing/below.txt"), 100).missing());
    EXPECT_EQ(OutsideFile::read(dir.filePath("folder"), 100).status, Status::NotRegular);

    const special::Watchdog watchdog("reading special files", 20);
    for (const special::Kind kind : special::all) {
        SCOPED_TRACE(special::name(kind));
        // The numeric value of the kind makes each special file's name unique within the one
        // folder.
        const QString path = dir.filePath(QStringLiteral("special-%1").arg(int(kind)));
        ASSERT_TRUE(special::make(path, kind));
        // The limit of 1 MiB is far above anything these files could give, so a refusal can come
        // only from the file's kind.
        const OutsideFile read = OutsideFile::read(path, 1024 * 1024);
        EXPECT_EQ(read.status, Status::NotRegular);
        EXPECT_TRUE(read.bytes.isEmpty());
        // The reason is compared exactly, so changing the message text in OutsideFile breaks this
        // test.
        EXPECT_EQ(read.reason, "일반 파일이 아닙니다");
    }
}

// The limit is inclusive: ten bytes pass with a limit of 10. With 9 the result is TooLarge and
// `bytes` is left empty, not cut short.
TEST(OutsideFile, TheLimitIsCountedWhileReadingNotTakenFromTheSize) {
    QTemporaryDir dir;
    write(dir.filePath("ten.txt"), "0123456789");
    EXPECT_TRUE(OutsideFile::read(dir.filePath("ten.txt"), 10).ok());
    const OutsideFile over = OutsideFile::read(dir.filePath("ten.txt"), 9);
    EXPECT_EQ(over.status, Status::TooLarge);
    EXPECT_TRUE(over.bytes.isEmpty());

    // Files of the proc file system claim a size of 0 and still hold bytes.
    ASSERT_EQ(QFileInfo("/proc/self/maps").size(), 0);
    // The reported size is 0, yet the read still goes past 8 bytes. Only counting during the read
    // can produce TooLarge here.
    EXPECT_EQ(OutsideFile::read("/proc/self/maps", 8).status, Status::TooLarge);
    // With a limit of 1 << 24 (16,777,216 bytes) the same file is read in full.
    EXPECT_FALSE(OutsideFile::read("/proc/self/maps", 1 << 24).bytes.isEmpty());
}

TEST(OutsideFile, IniFilesThatAreSpecialFilesGiveDefaultsAndAreNotReplaced) {
    QTemporaryDir dir;
    const special::Watchdog watchdog("INI reads of special files", 20);
    for (const special::Kind kind : special::all) {
        SCOPED_TRACE(special::name(kind));
        const QString path = dir.filePath(QStringLiteral("pixora-%1.ini").arg(int(kind)));
        ASSERT_TRUE(special::make(path, kind));
        core::IniFile ini(path);
        // The special file is not read, so the caller's default "852" comes back.
        EXPECT_EQ(ini.ReadString("Main", "Width", "852"), "852");
        EXPECT_FALSE(ini.WriteString("Main", "Width", "900"));
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

} // namespace
