#pragma once

#include "ScriptedPorts.h"
#include "TempAppDir.h"

#include "core/AppPaths.h"
#include "data/Database.h"
#include "data/MessagingTables.h"
#include "messaging/mms/TQuillsendForm.h"

#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The MMS window over a real database in a fresh AppDir, shown the way the address book shows it
// (without a modal loop, so the test can drive it) under a main window of its own.
class QuillsendFixture : public ::testing::Test {
public:
    // The frame of the top-level `widget` as the X server has it (what the user sees), read with
    // xwininfo and the window manager's frame extents; an empty rectangle when they cannot be read.
    static QRect frameOnServer(const QWidget* widget);

protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the send targets with `rows` (name, number, sent mark).
    void setTargets(const QList<data::TargetRow>& rows);
    void storeAccount(const QString& id, const QString& password, const QString& subject = {},
                      const QString& callback = {});
    // Shows the window and waits until it is on the screen.
    void show();
    QList<data::TargetRow> targets();
    QList<int> selectedTargetRows();
    // A real click in the middle of `widget`.
    static void click(QWidget* widget);
    // A click through the X server (xdotool) in the middle of `widget`, as the user makes it; then the
    // events are handled for a moment.
    static void realClick(QWidget* widget);
    // Keys through the X server now (xdotool with `xdotoolArguments`), into the focused window.
    static void realKeys(const QStringList& xdotoolArguments);
    // Keys through the X server from a helper process started as soon as `ready` holds (checked every
    // 50 ms by the event loop, so it can be a modal dialog the test's next step opens, active and with
    // the focus where the keys belong). The helper is ended when the returned object goes, whatever
    // happened meanwhile.
    class LaterKeys;
    // `xdotoolCommands` run one after the other (xdotool's "type" takes every argument after it as text).
    static std::unique_ptr<LaterKeys> realKeysWhen(std::function<bool()> ready,
                                                   const QList<QStringList>& xdotoolCommands);
    // A real click on tab `index` of the window's tab control.
    void clickTab(int index);
    // Types `text` into the focused widget as key events.
    static void type(QWidget* widget, const QString& text);
    // A small real JPEG in AppDir.
    QString jpeg(int seed);

    TempAppDir dir;
    data::Database db{core::AppPaths::dataDir() + "/Pixora.db"};
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    QList<int> usageTexts;
    messaging::mms::QuillsendHooks hooks;
    QWidget mainWindow;
    std::unique_ptr<messaging::mms::TQuillsendForm> form;

    // Made by make() with `hooks`; SetUp makes it without a browser.
    void make();
};

class QuillsendFixture::LaterKeys {
public:
    LaterKeys(std::function<bool()> ready, QList<QStringList> commands);
    ~LaterKeys();
    bool started() const { return started_; }

private:
    QTimer poll_;
    QProcess helper_;
    QList<QStringList> commands_;
    bool started_ = false;
};
