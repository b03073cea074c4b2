// Whole-page capture of saved HTML files: band pages of every height in one picture, the zero-size
// body, cancelling the file choice and leaving the window without a page.
#include "ScriptedPorts.h"
#include "WebTestSupport.h"
#include "web/TWebBrowser.h"
#include "web/TfmWebCapture.h"
#include "web/WebCaptureCommand.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using web::TfmWebCapture;
using web::WebCaptureCommand;

namespace {

struct HtmlCapture : ::testing::Test {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    workspace::ImageWorkspace pages{tabs, status, &window};
    WebCaptureCommand command{pages, &window};
    ScriptedFileDialogs dialogs;
    ScriptedMessages messages;
    QTemporaryDir dir;
    bool pressApply = true;
    bool painted = false;
    QString titleWhenPainted;

    HtmlCapture() {
        command.onCaptureWindow = [this](TfmWebCapture& w) {
            // A capture that never ends would hold the test until the runner's time-out.
            QTimer::singleShot(60000, &w, [&w] {
                ADD_FAILURE() << "the capture window is still open";
                w.reject();
            });
            QObject::connect(&w, &TfmWebCapture::pagePainted, &w, [this, &w] {
                painted = true;
                titleWhenPainted = w.lbTitle->text();
                if (pressApply) QTest::mouseClick(w.btnSaveBitmap, Qt::LeftButton);
            });
        };
    }
    QString page(const QString& name, const QString& html) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeText(path, html));
        return path;
    }
};

TEST_F(HtmlCapture, BandPagesOfEveryHeightBecomeOnePictureWithEachBandInPlace) {
    for (int height : {3000, 20000, 70000}) {
        SCOPED_TRACE(height);
        dialogs.answer(page(QStringLiteral("bands%1.html").arg(height), bandPage(1000, height)));
        QImage picture;
        ASSERT_TRUE(command.CaptureHtmlFile(picture));
        EXPECT_TRUE(bandsInPlace(picture, 1000, height));
        EXPECT_EQ(titleWhenPainted, "모두 읽어 왔습니다. [적용] 버튼을 누르세요..!");
    }
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.texts().join(' ').toStdString();
    ASSERT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(dialogs.asked[0].filter, "Web page (*.html *.htm)");
}

TEST_F(HtmlCapture, TilesStitchWithoutSeamOrRepeatedRow) {
    // Tiles of a height that does not divide the page, so the last tile stops short.
    command.onCaptureWindow = [this, hook = command.onCaptureWindow](TfmWebCapture& w) {
        w.WebBrowser1->tileHeight = 1700;
        hook(w);
    };
    dialogs.answer(page(QStringLiteral("tiles.html"), bandPage(1000, 9000)));
    QImage picture;
    ASSERT_TRUE(command.CaptureHtmlFile(picture));
    EXPECT_TRUE(bandsInPlace(picture, 1000, 9000));
}

TEST_F(HtmlCapture, CommandMakesAPageWithTheFileIcon) {
    dialogs.answer(page(QStringLiteral("small.html"), bandPage(640, 2500)));
    command.Sp16Click();
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(bandsInPlace(pages.ActivePageImage()->picture().image(), 640, 2500));
}

TEST_F(HtmlCapture, BodyOfZeroSizeGivesAnEmptyPictureAndStillAPage) {
    dialogs.answer(page(
        QStringLiteral("empty.html"),
        QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;width:0;height:0\"></body></html>")));
    command.Sp16Click();
    EXPECT_TRUE(painted); // "적용" was enabled
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(pages.ActivePageImage()->picture().isEmpty())
        << pages.ActivePageImage()->picture().width() << "x" << pages.ActivePageImage()->picture().height();
}

TEST_F(HtmlCapture, CancelledFileChoiceClosesAfterAboutASecondWithoutAPage) {
    dialogs.answer(std::nullopt);
    QElapsedTimer clock;
    clock.start();
    command.Sp16Click();
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(pages.pageCount(), 0);
}

TEST_F(HtmlCapture, EscapeAndTheCloseButtonEndWithoutAPage) {
    for (bool viaButton : {false, true}) {
        SCOPED_TRACE(viaButton);
        pressApply = false;
        painted = false;
        command.onCaptureWindow = [this, viaButton, hook = command.onCaptureWindow](TfmWebCapture& w) {
            hook(w);
            QObject::connect(&w, &TfmWebCapture::pagePainted, &w, [&w, viaButton] {
                if (viaButton)
                    QTest::mouseClick(w.btnClose, Qt::LeftButton);
                else
                    QTest::keyClick(&w, Qt::Key_Escape);
            });
        };
        dialogs.answer(page(QStringLiteral("esc.html"), bandPage(800, 1200)));
        command.Sp16Click();
        EXPECT_TRUE(painted);
        EXPECT_EQ(pages.pageCount(), 0);
    }
}

TEST_F(HtmlCapture, ApplyButtonChangesColourUnderThePointer) {
    pressApply = false;
    command.onCaptureWindow = [this, hook = command.onCaptureWindow](TfmWebCapture& w) {
        hook(w);
        QObject::connect(&w, &TfmWebCapture::pagePainted, &w, [&w] {
            EXPECT_TRUE(w.btnSaveBitmap->styleSheet().contains("#f8f8f7"));
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(w.btnSaveBitmap, &enter);
            EXPECT_TRUE(w.btnSaveBitmap->styleSheet().contains("#97ffff"));
            EXPECT_TRUE(w.btnSaveBitmap->styleSheet().contains("blue"));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w.btnSaveBitmap, &leave);
            EXPECT_TRUE(w.btnSaveBitmap->styleSheet().contains("#eef7ff"));
            EXPECT_EQ(w.size(), QSize(551, 94));
            w.btnSaveBitmap->click();
        });
    };
    dialogs.answer(page(QStringLiteral("hover.html"), bandPage(500, 500)));
    command.Sp16Click();
    EXPECT_EQ(pages.pageCount(), 1);
}

} // namespace
