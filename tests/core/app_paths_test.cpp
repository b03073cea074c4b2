/*
 * Checks two parts of the path setup. ForceFolder must create a folder together with every missing
 * parent, and report whether that folder exists afterwards. AppPaths holds the process-wide
 * application folder, taken from a --app-dir argument, from a build tree beside the executable or
 * from XDG_DATA_HOME, and derives the data and capture folders from it. Each fixture works under
 * its own QTemporaryDir. AppPathsTest restores the previous folder after every test, since
 * AppPaths keeps it as shared state across tests.
 */
#include "core/AppPaths.h"
#include "core/BuildTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ForceFolderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Member order matters: tmp is declared first, so it is constructed before root reads its
    // path.
    QString root = tmp.path();
};

// Trailing separators, folders that already exist and non-ASCII names must all succeed and leave a
// real folder.
TEST_F(ForceFolderTest, CreatesFoldersWithMissingParents) {
    struct Case {
        const char* relative; // under the temporary folder
        const char* made;     // folder that must exist afterwards
    } cases[] = {
        {"/a", "/a"},
        {"/b/", "/b"},
        {"/c/d/e/f", "/c/d/e/f"},
        {"/g/h/", "/g/h"},
        {"/a", "/a"},       // existing: unchanged
        {"/a/x//", "/a/x"}, // one separator dropped, the doubled one names the same folder
        {"/개별저장/캡쳐이미지", "/개별저장/캡쳐이미지"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(core::ForceFolder(root + QString::fromUtf8(c.relative))) << c.relative;
        EXPECT_TRUE(QFileInfo(root + QString::fromUtf8(c.made)).isDir()) << c.relative;
    }
}

// The filesystem root and an empty path both count as success, with nothing to create.
TEST_F(ForceFolderTest, RootIsNeverCreated) {
    EXPECT_TRUE(core::ForceFolder("/"));
    EXPECT_TRUE(core::ForceFolder(""));
}

TEST_F(ForceFolderTest, PathUnderARegularFileFails) {
    QFile file(root + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A regular file at the wanted path is a failure, not an existing folder. A deeper path under
    // it also fails and must not create even its first missing level.
    EXPECT_FALSE(core::ForceFolder(root + "/plain"));
    EXPECT_FALSE(core::ForceFolder(root + "/plain/sub/deeper/"));
    EXPECT_FALSE(QFileInfo::exists(root + "/plain/sub"));
}

class AppPathsTest : public ::testing::Test {
protected:
    void TearDown() override { core::AppPaths::setAppDir(saved); }
    // Read when the fixture is built, before the test body moves the folder, so TearDown can put
    // back what other tests expect.
    QString saved = core::AppPaths::appDir();
    QTemporaryDir tmp;
};

TEST_F(AppPathsTest, AppDirArgumentWinsAndIsCreated) {
    const QString wanted = tmp.path() + "/app/dir/";
    // Both the "--app-dir value" and "--app-dir=value" forms are accepted, and the trailing slash
    // is dropped from the stored folder.
    core::AppPaths::initialize({"pixora", "--app-dir", wanted});
    EXPECT_EQ(core::AppPaths::appDir(), tmp.path() + "/app/dir");
    EXPECT_TRUE(QFileInfo(core::AppPaths::appDir()).isDir());

    core::AppPaths::initialize({"pixora", "--app-dir=" + tmp.path() + "/other"});
    EXPECT_EQ(core::AppPaths::appDir(), tmp.path() + "/other");
}

TEST_F(AppPathsTest, DerivedFolders) {
    core::AppPaths::setAppDir(tmp.path() + "/");
    const QString app = tmp.path();
    EXPECT_EQ(core::AppPaths::appDir(), app);
    EXPECT_EQ(core::AppPaths::dataDir(), app + "/Data");
    EXPECT_EQ(core::AppPaths::captureImageFolder(), app + QString::fromUtf8("/개별저장/캡쳐이미지"));
    EXPECT_EQ(core::AppPaths::captureTextFolder(), app + QString::fromUtf8("/개별저장/캡쳐텍스트"));
    EXPECT_EQ(core::AppPaths::path("FolderList.txt"), app + "/FolderList.txt");
}

// Three cases for the executable folder. A writable one without the marker, and one that does not
// exist, both fall to XDG_DATA_HOME plus "/pixora". Only the folder holding kBuildTreeMarker is
// used as it stands.
TEST_F(AppPathsTest, OnlyABuildTreeKeepsFilesBesideTheProgramElseXdgDataHome) {
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (tmp.path() + "/xdg").toUtf8());
    const QString xdg = tmp.path() + "/xdg/pixora";
    // An installed program in a prefix the user may write: its folder is writable but not a build tree.
    const QString installed = tmp.path() + "/prefix/libexec/pixora";
    ASSERT_TRUE(core::ForceFolder(installed));
    const QString built = tmp.path() + "/build/src/app";
    ASSERT_TRUE(core::ForceFolder(built));
    QFile marker(built + "/" + core::kBuildTreeMarker);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    const struct {
        QString executableDir;
        QString appDir;
    } cases[] = {
        {installed, xdg},
        {tmp.path() + "/no-such-folder", xdg},
        {built, built},
    };
    for (const auto& c : cases) {
        // The second argument overrides the executable folder, so the test does not depend on
        // where the test binary lives.
        core::AppPaths::initialize({"pixora"}, c.executableDir);
        EXPECT_EQ(core::AppPaths::appDir(), c.appDir) << c.executableDir.toStdString();
        EXPECT_TRUE(QFileInfo(c.appDir).isDir());
    }
    // Nothing, not even a hidden file, may be written beside an installed program.
    EXPECT_EQ(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // A variable that was unset before is removed again rather than set to an empty value.
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}

} // namespace
