// "텍스트 추출" on a page and the one-step area-to-clipboard command, in the main window as users run
// them: the pop-up menu item, the result window's buttons, Ctrl+T and a drag on the real overlay.
#include "TempAppDir.h"
#include "TextSamples.h"
#include "app/TFormMain.h"
#include "text/TTextResultForm.h"
#include "text/TextCommands.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

using namespace textsamples;

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct TextWindow : ::testing::Test {
    TempAppDir appDir;
    std::unique_ptr<app::TFormMain> form = std::make_unique<app::TFormMain>();
    text::TextCommands* commands() {
        return form->findChild<text::TextCommands*>(QStringLiteral("TextCommands"));
    }

    void openPage(const QImage& picture) {
        form->pages().NewImagePage();
        form->pages().FillImagePage(picture, 0);
    }
    // Runs the pop-up menu's item and waits for the result window to finish reading.
    text::TTextResultForm* extract() {
        QAction* item = nullptr;
        for (QAction* a : form->pages().PopupMenu1()->actions())
            if (a->text() == QStringLiteral("텍스트 추출")) item = a;
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->trigger();
        text::TTextResultForm* result = commands()->resultForm();
        EXPECT_NE(result, nullptr);
        if (result) {
            EXPECT_TRUE(waitUntil([result] { return !result->CancelButton->isEnabled(); }));
        }
        return result;
    }
};

} // namespace

TEST_F(TextWindow, PageTextIsShownEditableAndLinesCanBeJoinedAndCopied) {
    const Sample s = render(Script::Korean, 12, Theme::Light, Layout::Lines);
    openPage(s.picture);
    text::TTextResultForm* result = extract();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("텍스트 추출"));
    const QString lines = result->Memo1->toPlainText();
    EXPECT_LE(characterErrorRate(s.truth, lines), 0.03) << lines.toStdString();
    EXPECT_FALSE(result->Memo1->isReadOnly());
    EXPECT_EQ(result->ProgressBar1->value(), 100);

    result->KeepLines1->click();
    EXPECT_FALSE(result->Memo1->toPlainText().contains(QLatin1Char('\n')));
    result->KeepLines1->click();
    EXPECT_EQ(result->Memo1->toPlainText(), lines) << "untouched text gets its lines back";

    result->Memo1->setPlainText(QStringLiteral("고친 글"));
    result->CopyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("고친 글"));
}

TEST_F(TextWindow, TheSelectionBandLimitsTheText) {
    const Sample top = render(Script::English, 14, Theme::Light, Layout::Lines);
    QImage two(top.picture.width(), top.picture.height() * 2, QImage::Format_RGB32);
    two.fill(Qt::white);
    QPainter(&two).drawImage(0, 0, top.picture);
    const Sample bottom = render(Script::Korean, 14, Theme::Light, Layout::Lines);
    QPainter(&two).drawImage(0, top.picture.height(), bottom.picture);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    openPage(two);
    // The band as the pointer drags it over the upper picture (the page is at 100 %).
    workspace::ImageWorkspace& pages = form->pages();
    workspace::ImageView* view = pages.ActivePageImage();
    pages.NewImageMouseDown(view, Qt::LeftButton, QPointF(1, 1));
    pages.NewImageMouseMove(view, QPointF(top.picture.width() / 2, top.picture.height() / 2));
    pages.NewImageMouseMove(view, QPointF(top.picture.width() - 1, top.picture.height() - 1));
    pages.NewImageMouseUp(view, Qt::LeftButton, QPointF(top.picture.width() - 1, top.picture.height() - 1));
    ASSERT_TRUE(pages.BandShown);
    text::TTextResultForm* result = extract();
    ASSERT_NE(result, nullptr);
    EXPECT_LE(characterErrorRate(top.truth, result->Memo1->toPlainText()), 0.01)
        << result->Memo1->toPlainText().toStdString();
}

TEST_F(TextWindow, CancelStopsTheReading) {
    openPage(fullScreen().picture);
    QAction* item = form->findChild<QAction*>(QStringLiteral("TextExtract1"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    text::TTextResultForm* result = commands()->resultForm();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitUntil([result] { return result->ProgressBar1->value() > 0; }));
    result->CancelButton->click();
    ASSERT_TRUE(waitUntil([result] { return !result->CancelButton->isEnabled(); }, 20000));
    EXPECT_EQ(result->StatusLabel->text(), QStringLiteral("텍스트 추출을 취소했습니다."));
    EXPECT_TRUE(result->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(result->CopyButton->isEnabled());
}

TEST_F(TextWindow, CtrlTDragOnTheOverlayPutsTheAreaTextOnTheClipboard) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
    // The text on the screen: a borderless window away from the main window.
    const Sample s = render(Script::English, 12, Theme::Dark, Layout::Dialog);
    QLabel shown;
    shown.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    shown.setPixmap(QPixmap::fromImage(s.picture));
    // Beside the main window (centred on the screen), which stays: the capture option "최소화된 다음
    // 나타나기" would hide every window of this process, the text too.
    shown.setGeometry(QRect(QPoint(1400, 60), s.picture.size()));
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    form->runCommand(app::Command::OptionsMinimize1Execute);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::qWait(300);

    // The overlay runs modally inside the command: another thread waits for it and drags.
    const QRect area = shown.geometry();
    std::thread dragger([area] {
        for (int i = 0; i < 200; ++i) {
            QProcess search;
            search.start(QStringLiteral("xdotool"),
                         {"search", "--onlyvisible", "--name", "^CaptureRectForm$"});
            search.waitForFinished();
            if (!search.readAllStandardOutput().trimmed().isEmpty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QProcess::execute(QStringLiteral("xdotool"),
                          {"mousemove", QString::number(area.left()), QString::number(area.top()),
                           "mousedown", "1", "mousemove", QString::number(area.center().x()),
                           QString::number(area.center().y()), "mousemove", QString::number(area.right() + 1),
                           QString::number(area.bottom() + 1), "mouseup", "1"});
    });
    QSignalSpy copied(commands(), &text::TextCommands::areaTextCopied);
    QProcess key;
    key.start(QStringLiteral("xdotool"), {"key", "ctrl+t"});
    const bool done = waitUntil([&] { return copied.count() > 0; });
    dragger.join();
    ASSERT_TRUE(done);
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_LE(characterErrorRate(s.truth, clip), 0.01) << clip.toStdString();
    EXPECT_TRUE(commands()->notice()->isVisible());
    EXPECT_TRUE(commands()->notice()->text().contains(QStringLiteral("클립보드로 복사했습니다")));
    EXPECT_EQ(form->pages().pageCount(), 0) << "the area becomes no page";
}
