// The settings file as users meet it: every program of the product, started as `pixora`, reads and
// writes AppDir/pixora.ini; the pixora-gui.ini that earlier versions of the window program kept is
// taken over once and never written again, and so is the Text.ini of text recognition.
#include "../app/TinyHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(SettingsFile, TheWindowProgramUsesPixoraIniAndTakesOverItsOldFileOnce) {
    QTemporaryDir appDir;
    const QString settings = appDir.filePath("pixora.ini");
    const QString leftover = appDir.filePath("pixora-gui.ini");
    // Both servers answer with this version's own number, so no update question stops the start.
    TinyHttpServer site("10");
    TinyHttpServer oldSite("10");
    writeFile(settings, "[Default]\r\nSite=" + site.base().toUtf8() + "\r\n[History]\r\nKeepDays=9\r\n");
    // Text recognition kept its settings in a file of its own.
    const QString textLeftover = appDir.filePath("Text.ini");
    writeFile(textLeftover, "[Recognition]\r\nLanguages=eng\r\n[History]\r\nKeepDays=5\r\n");
    writeFile(leftover, "[Default]\r\nSite=" + oldSite.base().toUtf8() +
                            "\r\nFolder=/from/old\r\n[Messaging]\r\nAccount=old-account\r\n"
                            "[Annotate]\r\nWidth=7\r\n");

    QProcess program;
    program.start(QStringLiteral(PIXORA_COMMAND), {"--app-dir", appDir.path()});
    ASSERT_TRUE(program.waitForStarted());
    // The update check reads the site from pixora.ini, whose values win over the old file's.
    QTRY_COMPARE_WITH_TIMEOUT(site.hits, 1, 30000);
    EXPECT_EQ(oldSite.hits, 0);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_FALSE(QFileInfo::exists(textLeftover));
    const QByteArray merged = readAll(settings);
    EXPECT_TRUE(merged.contains("Site=" + site.base().toUtf8() + "\r\n")) << merged.toStdString();
    EXPECT_TRUE(merged.contains("[Messaging]\r\nAccount=old-account\r\n")) << merged.toStdString();
    EXPECT_TRUE(merged.contains("[Annotate]\r\nWidth=7\r\n")) << merged.toStdString();
    EXPECT_TRUE(merged.contains("[Recognition]\r\nLanguages=eng\r\n")) << merged.toStdString();
    EXPECT_TRUE(merged.contains("KeepDays=9\r\n")) << merged.toStdString();
    EXPECT_FALSE(merged.contains("KeepDays=5")) << merged.toStdString();

    // Closed by the user, the program saves its settings into pixora.ini alone.
    const QString window = xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId()),
                                    "--name", "^Pixora Ver"})
                               .section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    QElapsedTimer clock;
    clock.start();
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        xdotool({"windowactivate", "--sync", window, "key", "--clearmodifiers", "alt+F4"});
        program.waitForFinished(1000);
    }
    if (program.state() != QProcess::NotRunning) program.kill();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    const QByteArray saved = readAll(settings);
    EXPECT_TRUE(saved.contains("Folder=")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Account=old-account")) << saved.toStdString();
}

} // namespace
