#pragma once

#include "ScriptedPorts.h"
#include "TempAppDir.h"

#include "core/AppPaths.h"
#include "data/Database.h"
#include "data/MessagingTables.h"
#include "messaging/mms/TQuillsendForm.h"

#include <QWidget>
#include <gtest/gtest.h>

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
    // Keys through the X server after `delayMs`, while the test goes on (a modal dialog may open meanwhile).
    static void realKeysLater(int delayMs, const QStringList& xdotoolArguments);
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
