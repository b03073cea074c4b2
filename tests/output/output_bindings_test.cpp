// The saving and closing commands as the main window reaches them: buttons, menu keys, the page
// pop-up menu and the batch button.
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The scripted message and dialog ports are members declared before `form`, so they exist before
// the main window is built and are destroyed after it.
struct OutputBindings : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    std::unique_ptr<app::TFormMain> form = std::make_unique<app::TFormMain>();

    // A page with AskToSave 0 closes without a question. The default of 1 makes closing it ask
    // first.
    void addPage(int askToSave = 1) {
        form->pages().NewImagePage();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        form->pages().FillImagePage(image, 0);
        form->pages().ActivePageImage()->AskToSave = askToSave;
    }
    int pageCount() { return form->pages().pageCount(); }
    void showActive() {
        form->show();
        form->activateWindow();
        // An ASSERT inside a helper only leaves the helper, not the whole test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void altKey(Qt::Key key) {
        // Sent to the window handle so the main window's shortcuts handle it.
        QTest::keyClick(form->windowHandle(), key, Qt::AltModifier);
        QApplication::processEvents();
    }
};

TEST_F(OutputBindings, ButtonsRunTheCommandsAfterShowingTheImagesTab) {
    addPage(0);
    addPage(0);
    addPage(1);
    form->PageControlM->setCurrentIndex(0);

    // nullopt plays a cancelled save dialog.
    files.answer(std::nullopt);
    form->button("Sp04")->click();
    EXPECT_EQ(files.asked.size(), 1);
    // Sp04 first brings the images tab, index 1, forward and then asks for a file name.
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);

    form->PageControlM->setCurrentIndex(0);
    // Sp02 closes the active page, the last one added, whose AskToSave is 1. The "No" answer
    // closes it without saving.
    messages.answer(core::Answer::No);
    form->button("Sp02")->click();
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);
    EXPECT_EQ(pageCount(), 2);

    // Sp03 closes every page. The two left do not ask, so no message is used.
    form->button("Sp03")->click();
    EXPECT_EQ(pageCount(), 0);
    EXPECT_FALSE(form->FileSaveAs1->isEnabled());

    // Without pages the save button only brings the tab forward.
    form->button("Sp04")->click();
    EXPECT_EQ(files.asked.size(), 1);
    EXPECT_EQ(messages.asked.size(), 1);
}

TEST_F(OutputBindings, AltKeysCloseAndSave) {
    showActive();
    addPage(0);
    addPage(0);
    addPage(0);
    // Alt+F3 closes only the active page.
    altKey(Qt::Key_F3);
    EXPECT_EQ(pageCount(), 2);

    files.answer(std::nullopt);
    altKey(Qt::Key_F5);
    EXPECT_EQ(files.asked.size(), 1);
    // After the cancelled Save As, the active page's AskToSave is 1.
    EXPECT_EQ(form->pages().ActivePageImage()->AskToSave, 1);

    messages.answer(core::Answer::No);
    // Alt+F4 closes all pages with a single question.
    altKey(Qt::Key_F4);
    EXPECT_EQ(pageCount(), 0);
    EXPECT_EQ(messages.asked.size(), 1);
}

TEST_F(OutputBindings, PopupCloseClosesTheActivePage) {
    addPage(0);
    addPage(0);
    QAction* close = nullptr;
    // The pop-up action is found by its text, mnemonic ampersand included.
    for (QAction* a : form->pages().PopupMenu1()->actions())
        if (a->text() == "&Close") close = a;
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isEnabled());
    close->trigger();
    EXPECT_EQ(pageCount(), 1);
}

TEST_F(OutputBindings, BatchButtonNeedsPagesAndOpensTheBatchWindow) {
    auto* batch = form->GrBar1->findChild<QPushButton*>("ExButton10");
    ASSERT_NE(batch, nullptr);
    messages.answer(core::Answer::Ok);
    batch->click();
    EXPECT_EQ(messages.texts(), QStringList{"앗! 캡쳐된 이미지가 없습니다..!"});

    addPage();
    QString shown;
    // A zero timer fires once the modal window's event loop runs. It records the window's
    // objectName and closes it so that click() returns.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            modal->close();
        }
    });
    batch->click();
    EXPECT_EQ(shown, "F_FileSave");
    EXPECT_EQ(pageCount(), 1);
}

} // namespace
