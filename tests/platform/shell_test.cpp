/*
 * Tests platform::openDocument and platform::startProgram. For the file, http and https schemes,
 * QDesktopServices is pointed at a UrlCatcher, so each call that would reach the desktop instead
 * records the exact QUrl and nothing is launched. startProgram is checked by running touch in a
 * temporary directory and looking at the file names it creates.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot's name must match the "open" string passed to setUrlHandler, which finds it through
    // the meta-object that moc builds from shell_test.moc.
    void open(const QUrl& url) { opened.append(url); }
};

// Catches what would go to the desktop's handlers for the duration of a test.
class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    void TearDown() override {
        // Unsetting the handlers drops the pointers to this test's catcher before it is destroyed,
        // and gives the schemes back to the desktop.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    UrlCatcher catcher;
    QTemporaryDir dir;
};

TEST_F(OpenDocumentTest, LocalPathsBecomeFileUrls) {
    // Characters that mean something in a URL must stay part of the file name.
    const QString path = dir.path() + "/그림 #1 100%.jpg";
    // The file must exist, since a missing path makes openDocument fail.
    QFile(path).open(QIODevice::WriteOnly);
    ASSERT_TRUE(platform::openDocument(path));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), QUrl::fromLocalFile(path));
    EXPECT_EQ(catcher.opened.front().toLocalFile(), path);
}

TEST_F(OpenDocumentTest, RelativePathsAndFoldersResolve) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkdir("저장");
    EXPECT_TRUE(platform::openDocument("저장"));
    // The working directory is restored before any ASSERT, so a failure cannot leave later tests
    // running inside the temporary directory.
    QDir::setCurrent(previous);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front().toLocalFile(), QDir(dir.path()).filePath("저장"));
}

TEST_F(OpenDocumentTest, WebAddressesPassAsTheyAre) {
    ASSERT_TRUE(platform::openDocument("https://example.com/a?b=1#c"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), QUrl("https://example.com/a?b=1#c"));
}

TEST_F(OpenDocumentTest, NothingToOpenFails) {
    // Empty, blank and missing paths must all give false without reaching a handler.
    EXPECT_FALSE(platform::openDocument(""));
    EXPECT_FALSE(platform::openDocument("   "));
    EXPECT_FALSE(platform::openDocument(dir.path() + "/missing.jpg"));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST(StartProgram, ArgumentsReachTheProgramVerbatim) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Were this a shell command line, the ';' would start a second command.
    const bool started = platform::startProgram("touch", {"a b; touch evil $HOME"});
    QDir::setCurrent(previous);
    ASSERT_TRUE(started);
    // The test does not wait on the started process, so it polls up to 5 seconds for the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath("a b; touch evil $HOME")); }, 5000));
    EXPECT_FALSE(QFile::exists(dir.filePath("evil")));
}

TEST(StartProgram, MissingProgramFails) {
    EXPECT_FALSE(platform::startProgram(""));
    EXPECT_FALSE(platform::startProgram("/nonexistent/program", {"x"}));
}

} // namespace

#include "shell_test.moc"
