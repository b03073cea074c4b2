// The capture history in the main window: captures of the capture commands become rows (with their
// saved files), their text is read in the background and found from the "캡쳐 기록" window as the user
// types; the privacy switches; a damaged history database at start.
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "TextSamples.h"
#include "app/TFormMain.h"
#include "data/HistoryStore.h"
#include "text/CaptureHistory.h"
#include "text/THistoryForm.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/annotate/MarkDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace textsamples;

namespace {

// Polls the condition and runs the event loop for up to 20 ms between checks, so queued signals
// and background results get delivered. It gives false once the timeout passes, so a hang fails
// the test instead of blocking it; the default timeout is 60 s.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QList<data::HistoryEntry> rows() {
    // Opens a separate store on the program's history folder at each call, so it sees only what
    // has been written to the database.
    data::HistoryStore store(text::CaptureHistory::folder());
    QList<data::HistoryEntry> all;
    // If the database cannot be opened, the result is empty rather than a failure, and callers go
    // on polling.
    if (!store.open()) return all;
    for (qint64 id : store.find({}))
        if (const std::optional<data::HistoryEntry> e = store.entry(id)) all << *e; // gone meanwhile: skipped
    return all;
}

// appDir and messages are declared before form, so they are built before the main window and
// destroyed after it.
struct HistoryWindow : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    std::unique_ptr<app::TFormMain> form;

    void SetUp() override {
        form = std::make_unique<app::TFormMain>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Looked up by object name; the result is null if no such child exists.
    text::CaptureHistory* history() { return form->findChild<text::CaptureHistory*>("CaptureHistory"); }
    text::THistoryForm* openWindow() {
        // Opens the history window through the same menu item a user would choose, then returns
        // the first history form found among the main window's children.
        form->menuItems.value("History1")->trigger();
        return form->findChild<text::THistoryForm*>();
    }
    // A capture command's page: the picture and the announcement the capture commands make.
    void capture(const QImage& picture, const QString& kind) {
        // Fills a new page and announces it as a capture of the given kind. Only announced pages
        // become rows: the plain page filled later in the first test is not recorded.
        form->pages().NewImagePage();
        form->pages().FillImagePage(picture, 0);
        form->pages().announceCapture(kind);
    }
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

} // namespace

TEST_F(HistoryWindow, CaptureCommandsAreRecordedAndOtherPagesAreNot) {
    // F2 runs for real on the private display; a page opened from a file or pasted is no capture.
    form->runCommand(app::Command::Sp11);
    // Each step waits until its row is in the database before the next capture, so the kinds come
    // back in a known order.
    ASSERT_TRUE(waitUntil([] { return rows().size() == 1; }, 20000));
    capture(render(Script::English, 12, Theme::Light, Layout::Lines).picture, "window");
    ASSERT_TRUE(waitUntil([] { return rows().size() == 2; }, 20000));
    capture(render(Script::English, 12, Theme::Light, Layout::Dialog).picture, "hotkey");
    ASSERT_TRUE(waitUntil([] { return rows().size() == 3; }, 20000));
    form->pages().NewImagePage();
    form->pages().FillImagePage(QImage(50, 50, QImage::Format_RGB32), 0);
    // Gives the plain page time to be recorded by mistake before the rows are counted.
    QTest::qWait(500);
    const QList<data::HistoryEntry> all = rows();
    ASSERT_EQ(all.size(), 3);
    // Rows come newest first, so the screen capture of the first command is last, at the full
    // 1920x1080 screen size.
    EXPECT_EQ(all[0].kind, "hotkey");
    EXPECT_EQ(all[1].kind, "window");
    EXPECT_EQ(all[2].kind, "screen");
    EXPECT_EQ(all[2].size, QSize(1920, 1080));
    const QString pictures = text::CaptureHistory::folder() + "/Pictures";
    // The picture folder, each picture and the history folder are readable by the owner only.
    EXPECT_EQ(modeOf(pictures), 0700u);
    EXPECT_EQ(modeOf(pictures + "/" + all[2].picture), 0600u);
    EXPECT_EQ(modeOf(text::CaptureHistory::folder()), 0700u);
}

TEST_F(HistoryWindow, TextIsReadInTheBackgroundAndFoundWhileTyping) {
    const Sample korean = render(Script::Korean, 12, Theme::Light, Layout::Dialog);
    const Sample english = render(Script::English, 12, Theme::Dark, Layout::Table);
    // Counts textRead signals, so the test knows when both background readings are done; it allows
    // 120 s for them.
    QSignalSpy read(history(), &text::CaptureHistory::textRead);
    capture(korean.picture, "area");
    capture(english.picture, "pick");
    ASSERT_TRUE(waitUntil([&] { return read.size() == 2; }, 120000));

    text::THistoryForm* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "캡쳐 기록");
    // Without a search term the list shows both captures.
    EXPECT_EQ(window->model()->rowCount(), 2);

    // A part of a word of each text, typed key by key.
    const QString koreanPart =
        korean.truth.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).first().left(2);
    // The first run of Latin letters that is at least five letters long. mid(1, 4).toLower() then
    // takes an inner, lower-cased part: "Connection" would give "onne". This checks both
    // part-of-word matching and case folding.
    const QString englishWord = english.truth.split(QRegularExpression("[^A-Za-z]+"), Qt::SkipEmptyParts)
                                    .filter(QRegularExpression("^[A-Za-z]{5,}$"))
                                    .first();
    for (const auto& [term, kind] : {std::pair{koreanPart, QString("area")},
                                     std::pair{englishWord.mid(1, 4).toLower(), QString("pick")}}) {
        window->SearchEdit()->clear();
        for (const QChar c : term) // key by key, as an input method hands over Hangul
            QTest::sendKeyEvent(QTest::Click, window->SearchEdit(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        // Only that capture is found (the list follows the typing after a short pause).
        ASSERT_TRUE(waitUntil(
            [&] {
                // Exactly one row, and its label contains the kind's display text, so it is the
                // capture that was searched for.
                return window->model()->rowCount() == 1 &&
                       window->model()
                           ->data(window->model()->index(0), Qt::DisplayRole)
                           .toString()
                           .contains(text::THistoryForm::kindText(kind));
            },
            3000))
            << term.toStdString();
        // Selects the found row. The last pass leaves the English capture selected, which Open and
        // Delete below act on.
        window->List()->setCurrentIndex(window->model()->index(0));
    }
    // "열기" makes the capture a page again.
    const int pages = form->pages().pageCount();
    window->findChild<QPushButton*>("OpenBtn")->click();
    EXPECT_EQ(form->pages().pageCount(), pages + 1);
    // The new page holds the picture of the selected English capture.
    EXPECT_EQ(form->pages().activePage()->image()->picture().image().size(), english.picture.size());

    // Delete removes the row and its picture.
    const QString picture = rows().first().picture;
    window->findChild<QPushButton*>("DeleteBtn")->click();
    ASSERT_TRUE(waitUntil([] { return rows().size() == 1; }, 20000));
    EXPECT_FALSE(QFile::exists(text::CaptureHistory::folder() + "/Pictures/" + picture));
}

TEST_F(HistoryWindow, HistoryCanBeSwitchedOffAndCleared) {
    capture(render(Script::English, 12, Theme::Light, Layout::Lines).picture, "area");
    ASSERT_TRUE(waitUntil([] { return rows().size() == 1; }, 20000));
    text::THistoryForm* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Unchecking the switch stops recording. The capture below is then given a second to be
    // recorded by mistake.
    window->EnabledBox()->click();
    EXPECT_FALSE(window->EnabledBox()->isChecked());
    capture(render(Script::English, 12, Theme::Light, Layout::Lines).picture, "area");
    QTest::qWait(1000);
    EXPECT_EQ(rows().size(), 1);

    // Answers the clear confirmation with Yes. If the wait fails, the messages shown are printed
    // with the row count.
    messages.answer(core::Answer::Yes);
    window->findChild<QPushButton*>("ClearBtn")->click();
    // The rows go first, their pictures right after.
    ASSERT_TRUE(waitUntil(
        [] {
            return rows().isEmpty() &&
                   QDir(text::CaptureHistory::folder() + "/Pictures").entryList(QDir::Files).isEmpty();
        },
        5000))
        << rows().size() << " rows; asked: " << messages.texts().join('|').toStdString();
    // Checking the switch again makes the next capture a row once more.
    window->EnabledBox()->click();
    capture(render(Script::English, 12, Theme::Light, Layout::Lines).picture, "area");
    ASSERT_TRUE(waitUntil([] { return rows().size() == 1; }, 20000));
}

TEST_F(HistoryWindow, PageSavedWithARedactionReplacesItsCaptureAndText) {
    const Sample english = render(Script::English, 12, Theme::Light, Layout::Dialog);
    QSignalSpy read(history(), &text::CaptureHistory::textRead);
    capture(english.picture, "area");
    ASSERT_TRUE(waitUntil([&] { return read.size() == 1; }, 120000));
    const data::HistoryEntry before = rows().first();
    // The first reading must have found some text, or the later check on the old words would prove
    // nothing.
    ASSERT_FALSE(before.words.trimmed().isEmpty());

    // The whole page pixelated, then saved.
    workspace::annotate::MarkDocument* marks =
        workspace::annotate::MarkDocument::of(form->pages().activePage()->image());
    // One pixelate mark from the corner (0, 0) to the far corner, covering the whole picture.
    workspace::annotate::Mark hide;
    hide.kind = workspace::annotate::MarkKind::Pixelate;
    hide.width = 16;
    hide.points = {QPointF(0, 0), QPointF(english.picture.width(), english.picture.height())};
    hide.id = marks->nextId();
    marks->change({hide});
    const QString file = appDir.path() + "/saved.png";
    // Announces the page as saved to this file. The test then expects a second reading, of the
    // redacted picture.
    form->pages().announceSaved(form->pages().activePage(), file);

    ASSERT_TRUE(waitUntil([&] { return read.size() == 2; }, 120000));
    const data::HistoryEntry after = rows().first();
    // The same row is kept under its key, but with a new picture file; the old file is deleted.
    EXPECT_EQ(after.key, before.key);
    EXPECT_NE(after.picture, before.picture);
    EXPECT_FALSE(QFile::exists(text::CaptureHistory::folder() + "/Pictures/" + before.picture));
    EXPECT_EQ(after.files, QStringList{file});
    // The first eight characters of the old text must no longer be read from the pixelated
    // picture.
    EXPECT_FALSE(after.words.contains(before.words.trimmed().left(8))) << after.words.toStdString();
}

TEST(HistoryStart, DamagedHistoryDatabaseIsReportedAndTheProgramStarts) {
    TempAppDir appDir;
    ScriptedMessages messages;
    // Answers the damage message with Ok, so the start is not held up by it.
    messages.answer(core::Answer::Ok);
    const QString folder = text::CaptureHistory::folder();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile damaged(folder + "/History.db");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Sixteen bytes of the SQLite header, then filler that is not a valid database.
    damaged.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8000, '\x5a'));
    damaged.close();
    app::TFormMain form;
    form.show();
    // The damage is reported through a message, waited for here, and the window is still shown
    // afterwards.
    ASSERT_TRUE(waitUntil([&] { return !messages.asked.isEmpty(); }, 10000));
    EXPECT_TRUE(messages.texts().first().contains("손상")) << messages.texts().first().toStdString();
    EXPECT_TRUE(form.isVisible());
    // One damaged copy is kept beside the new database.
    EXPECT_EQ(QDir(folder).entryList({"History.db.damaged-*"}).size(), 1);
}
