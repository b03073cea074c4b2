#include "core/AppPaths.h"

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
    QString root = tmp.path();
};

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

TEST_F(ForceFolderTest, RootIsNeverCreated) {
    EXPECT_TRUE(core::ForceFolder("/"));
    EXPECT_TRUE(core::ForceFolder(""));
}

TEST_F(ForceFolderTest, PathUnderARegularFileFails) {
    QFile file(root + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(core::ForceFolder(root + "/plain"));
    EXPECT_FALSE(core::ForceFolder(root + "/plain/sub/deeper/"));
    EXPECT_FALSE(QFileInfo::exists(root + "/plain/sub"));
}

class AppPathsTest : public ::testing::Test {
protected:
    void TearDown() override { core::AppPaths::setAppDir(saved); }
    QString saved = core::AppPaths::appDir();
    QTemporaryDir tmp;
};

TEST_F(AppPathsTest, AppDirArgumentWinsAndIsCreated) {
    const QString wanted = tmp.path() + "/app/dir/";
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

TEST_F(AppPathsTest, WithoutArgumentUsesTheExecutableFolderOrTheDataLocation) {
    core::AppPaths::initialize({"pixora"});
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir).isWritable()) {
        EXPECT_EQ(core::AppPaths::appDir(), exeDir);
    } else {
        EXPECT_EQ(core::AppPaths::appDir(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/pixora");
    }
}

TEST_F(AppPathsTest, UnusableExecutableFolderFallsBackToXdgDataHome) {
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (tmp.path() + "/xdg").toUtf8());
    core::AppPaths::initialize({"pixora"}, tmp.path() + "/no-such-folder");
    EXPECT_EQ(core::AppPaths::appDir(), tmp.path() + "/xdg/pixora");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/xdg/pixora").isDir());

    core::AppPaths::initialize({"pixora"}, tmp.path());
    EXPECT_EQ(core::AppPaths::appDir(), tmp.path());
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}

} // namespace
