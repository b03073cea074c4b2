/*
 * Drives the page-closing commands through scripted answers: each message box and file dialog
 * takes the next queued answer, and every question shown is recorded in messages.asked. Pages from
 * addPages carry their letter as caption and a save mark that decides whether closing asks first.
 * The tests check which page becomes active, what the status panels and actions show, and how Yes,
 * No, Cancel and a failed save steer closing.
 */
#include "OutputFixture.h"

using core::Answer;

namespace {

struct ClosePages : OutputFixture {
    ScriptedMessages messages;
    ScriptedFileDialogs files;

    // Pages named A, B, C, ... all marked unless `marked` says otherwise.
    void addPages(const QString& names, bool marked = true) {
        for (const QChar name : names) {
            workspace::ImagePage* page = addCaptured(solid(Qt::gray, 4, 4));
            // AskToSave is the mark the close commands test: a marked page is asked about, an
            // unmarked one closes silently.
            page->image()->AskToSave = marked ? 1 : 0;
            tabs->setTabText(tabs->indexOf(page), QString(name));
        }
    }
    QStringList promptedPages() const {
        QStringList out;
        for (const core::MessageRequest& r : messages.asked)
            if (r.buttons == core::Buttons::YesNoCancel) out << r.text.left(r.text.indexOf(' '));
        return out;
    }
};

TEST_F(ClosePages, ThePageBeforeTheClosedOneBecomesActive) {
    struct Case {
        const char* pages;
        int closed;
        const char* active;
    } cases[] = {{"ABC", 0, "C"}, {"ABC", 1, "A"}, {"ABC", 2, "B"}, {"AB", 0, "B"}, {"A", 0, ""}};
    for (const Case& c : cases) {
        while (pages.pageCount() > 0)
            pages.removeActivePage();
        addPages(QString::fromLatin1(c.pages), false);
        // The x is a marker that must be overwritten, with one space while pages remain and with
        // nothing once the last page is gone.
        status->setPanelText(2, "x");
        tabs->setCurrentIndex(c.closed);
        commands.FileClose1Execute();
        EXPECT_EQ(activeCaption(), QString::fromLatin1(c.active)) << c.pages << " closing " << c.closed;
        if (pages.pageCount() > 0)
            EXPECT_EQ(status->panelText(2), " ") << "status refreshed as on a page change";
        else
            EXPECT_EQ(status->panelText(2), "") << "status emptied with the last page";
    }
    EXPECT_FALSE(saveAction->isEnabled());
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(ClosePages, YesSavesAndKeepsThePageUntilNo) {
    addPages("AB");
    messages.answer(Answer::Yes);
    files.answer(appDir.file("b.jpg"));
    commands.FileClose1Execute();
    // Yes with a chosen file saves the page and keeps it, now captioned with the file name, which
    // the second question below already uses.
    EXPECT_EQ(captions(), QStringList({"A", "b.jpg"}));
    EXPECT_TRUE(isJpeg(readAll(appDir.file("b.jpg"))));

    messages.answer(Answer::Cancel);
    commands.FileClose1Execute();
    EXPECT_EQ(captions(), QStringList({"A", "b.jpg"}));

    messages.answer(Answer::No);
    commands.FileClose1Execute();
    EXPECT_EQ(captions(), QStringList({"A"}));

    ASSERT_EQ(messages.asked.size(), 3);
    EXPECT_EQ(messages.asked[0].text, "B 을(를) 저장하시겠습니까?");
    EXPECT_EQ(messages.asked[1].text, "b.jpg 을(를) 저장하시겠습니까?");
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNoCancel);
}

TEST_F(ClosePages, CloseAllAsksFromLastToFirstAndCancelEndsIt) {
    addPages("ABC");
    messages.answer(Answer::No);
    messages.answer(Answer::Cancel);
    commands.FileCloseAll1Execute();
    // No closes C, then Cancel at B ends the loop, leaving A and B with B active.
    EXPECT_EQ(promptedPages(), QStringList({"C", "B"}));
    EXPECT_EQ(captions(), QStringList({"A", "B"}));
    EXPECT_EQ(activeCaption(), "B");
}

TEST_F(ClosePages, CloseAllYesSavesKeepsAndGoesOn) {
    addPages("ABC");
    messages.answer(Answer::No);
    messages.answer(Answer::Yes);
    files.answer(appDir.file("b.bmp"));
    messages.answer(Answer::No);
    commands.FileCloseAll1Execute();
    EXPECT_EQ(promptedPages(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(captions(), QStringList({"b.bmp"}));
    EXPECT_TRUE(isBmp(readAll(appDir.file("b.bmp"))));
}

TEST_F(ClosePages, CloseAllStopsWhenASaveFails) {
    addPages("ABC");
    messages.answer(Answer::Yes);
    files.answer(appDir.file("no/such/folder/c.jpg"));
    messages.answer(Answer::Ok); // the save's own failure message
    commands.FileCloseAll1Execute();
    // A failed save stops the loop at once: B and A are never asked about, and all three pages
    // stay.
    EXPECT_EQ(promptedPages(), QStringList({"C"}));
    EXPECT_EQ(messages.texts().last(), "앗! 저장할 이미지가 없습니다..!");
    EXPECT_EQ(captions(), QStringList({"A", "B", "C"}));
}

TEST_F(ClosePages, CloseAllWithoutMarksClosesEverythingSilently) {
    addPages("ABC", false);
    for (int i = 0; i < workspace::StatusPanels::PanelCount; ++i)
        status->setPanelText(i, "busy");
    commands.FileCloseAll1Execute();
    EXPECT_EQ(pages.pageCount(), 0);
    EXPECT_TRUE(messages.asked.isEmpty());
    for (int i = 0; i < workspace::StatusPanels::PanelCount; ++i)
        EXPECT_EQ(status->panelText(i), "") << i;
    EXPECT_FALSE(closeAction->isEnabled());
}

TEST_F(ClosePages, CancelledSaveOfAnOpenedFileMakesClosingAsk) {
    addFromJpeg(jpegOf(solid(Qt::blue)));
    files.answer(std::nullopt);
    commands.FileSaveAs1Execute();
    messages.answer(Answer::No);
    commands.FileClose1Execute();
    // Cancelling Save As on a page read from a file leaves it marked, so closing asks about it
    // under its default caption.
    EXPECT_EQ(promptedPages(), QStringList({"Image0"}));
    EXPECT_EQ(pages.pageCount(), 0);
}

TEST_F(ClosePages, WithoutPagesNothingHappens) {
    commands.FileClose1Execute();
    commands.FileCloseAll1Execute();
    EXPECT_TRUE(messages.asked.isEmpty());
}

} // namespace
