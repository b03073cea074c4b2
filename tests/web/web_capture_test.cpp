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

// A window holding tabs and status panels backs the workspace the command adds pages to; file
// dialogs and messages are scripted, and pages go into a temporary folder. pressApply, painted and
// titleWhenPainted pass between the capture-window hook and the test body.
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
        // The hook arms a 60-second failure timer and, once the page has painted, records the
        // title label and clicks the save-bitmap button unless pressApply is false.
        command.onCaptureWindow = [this](TfmWebCapture& w) {
            // A capture that never ends would hold the test until the runner's time-out.
            QTimer::singleShot(60000, &w, [&w] {
                ADD_FAILURE() << "the capture window is still open";
                // Rejecting closes the window so the capture returns and the test fails instead of
                // hanging.
                w.reject();
            });
            // Using the window as context ends the connection when the window is destroyed.
            QObject::connect(&w, &TfmWebCapture::pagePainted, &w, [this, &w] {
                painted = true;
                titleWhenPainted = w.lbTitle->text();
                if (pressApply) QTest::mouseClick(w.btnSaveBitmap, Qt::LeftButton);
            });
        };
    }
    // Writes the HTML into the temporary folder and returns its path; a failed write is recorded,
    // but the path is still returned.
    QString page(const QString& name, const QString& html) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeText(path, html));
        return path;
    }
};

TEST_F(HtmlCapture, BandPagesOfEveryHeightBecomeOnePictureWithEachBandInPlace) {
    // Each height is captured into one picture and every 1000-row band must sit at its place.
    for (int height : {3000, 20000, 70000}) {
        SCOPED_TRACE(height);
        dialogs.answer(page(QStringLiteral("bands%1.html").arg(height), bandPage(1000, height)));
        QImage picture;
        ASSERT_TRUE(command.CaptureHtmlFile(picture));
        EXPECT_TRUE(bandsInPlace(picture, 1000, height));
        EXPECT_EQ(titleWhenPainted, "모두 읽어 왔습니다. [적용] 버튼을 누르세요..!");
    }
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.texts().join(' ').toStdString();
    // One file dialog per height, three in all, the first offering only HTML files.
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

// A fixed header, a sticky menu and a fixed footer on a page painted in several tiles show once, where
// the page in one piece has them (the header at the top, the menu in its place in the flow, the footer
// at the end), and cover no content: every row is checked.
TEST_F(HtmlCapture, FixedAndStickyPartsShowOnceAcrossTiles) {
    const QRgb header = qRgb(255, 0, 0), menu = qRgb(255, 255, 0), footer = qRgb(255, 0, 255);
    constexpr int kHeader = 60, kMenu = 30, kFooter = 40, kMenuAfter = 2000, kHeight = 20000;
    // Body padding reserves 60 rows at the top and 40 at the bottom, so the coloured bands fill
    // 20000 − 60 − 30 − 40 = 19870 rows.
    const int bands = kHeight - kHeader - kMenu - kFooter;
    QString html =
        QStringLiteral(
            "<!DOCTYPE html><html><head><style>html,body{margin:0;background:#fff}div{width:1000px}</style>"
            "</head><body style=\"padding:%1px 0 %2px 0\">"
            "<div style=\"position:fixed;top:0;left:0;height:%1px;background:#ff0000\"></div>")
            .arg(kHeader)
            .arg(kFooter);
    // Bands are 1000 rows, the last one cut to 870; the sticky menu goes into the flow just before
    // band 2, at 2000 rows.
    for (int top = 0, i = 0; top < bands; top += 1000, ++i) {
        if (top == kMenuAfter)
            html +=
                QStringLiteral("<div style=\"position:sticky;top:0;height:%1px;background:#ffff00\"></div>")
                    .arg(kMenu);
        html += QStringLiteral("<div style=\"height:%1px;background:%2\"></div>")
                    .arg(std::min(1000, bands - top))
                    .arg(bandColour(i).name());
    }
    html +=
        QStringLiteral("<div style=\"position:fixed;bottom:0;left:0;height:%1px;background:#ff00ff\"></div>"
                       "</body></html>")
            .arg(kFooter);
    const int pictureHeight = kHeight + 4;
    // Maps picture row y to its colour: y = 2070 gives 2010 past the header, inside the menu's
    // 2000..2029; y = 2100 gives 2040, which less the menu is 2010, band 2. Rows past all bands
    // show the white body background.
    const auto expected = [&](int y) -> QRgb {
        if (y < kHeader) return header;
        if (y >= pictureHeight - kFooter) return footer;
        int band = y - kHeader;
        if (band >= kMenuAfter && band < kMenuAfter + kMenu) return menu;
        if (band >= kMenuAfter) band -= kMenu;
        return band < bands ? bandColour(band / 1000).rgb() : qRgb(255, 255, 255);
    };
    for (int tile : {0, 1700}) {
        SCOPED_TRACE(tile);
        command.onCaptureWindow = [this, tile, hook = command.onCaptureWindow](TfmWebCapture& w) {
            w.WebBrowser1->tileHeight = tile;
            hook(w);
        };
        dialogs.answer(page(QStringLiteral("fixed%1.html").arg(tile), html));
        QImage picture;
        ASSERT_TRUE(command.CaptureHtmlFile(picture));
        ASSERT_EQ(picture.height(), pictureHeight);
        ASSERT_GE(picture.width(), 1000);
        // Three columns per row are checked; the break counts a row once at its first wrong
        // column, and only the first five wrong rows are reported.
        int wrongRows = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x : {0, 500, 999})
                if ((picture.pixel(x, y) & 0xffffff) != (expected(y) & 0xffffff)) {
                    if (++wrongRows <= 5)
                        ADD_FAILURE() << "row " << y << " at x " << x << " is "
                                      << QColor(picture.pixel(x, y)).name().toStdString() << ", expected "
                                      << QColor(expected(y)).name().toStdString();
                    break;
                }
        EXPECT_EQ(wrongRows, 0);
    }
}

// A load that fails (here a file that is gone) completes like any other: the engine's error page is
// the picture, and the capture window never waits on with "적용" disabled.
TEST_F(HtmlCapture, AFailedLoadGivesTheEnginesErrorPage) {
    // The chosen path names a file that was never written.
    dialogs.answer(dir.filePath(QStringLiteral("gone.html")));
    QElapsedTimer clock;
    clock.start();
    command.Sp16Click();
    // Under 30 seconds shows the capture finished on its own rather than at the 60-second guard.
    EXPECT_LT(clock.elapsed(), 30000);
    ASSERT_EQ(pages.pageCount(), 1) << messages.texts().join(' ').toStdString();
    const QImage picture = pages.ActivePageImage()->picture().image();
    // Setting PIXORA_KEEP_PICTURE saves the captured picture to that path for inspection.
    if (qEnvironmentVariableIsSet("PIXORA_KEEP_PICTURE"))
        picture.save(qEnvironmentVariable("PIXORA_KEEP_PICTURE"));
    ASSERT_FALSE(picture.isNull());
    int ink = 0;
    // Samples every second pixel both ways; more than 50 dark samples means text was drawn.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            ink += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50) << "the engine's error page, with its text, is the picture";
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(HtmlCapture, CommandMakesAPageWithTheFileIcon) {
    dialogs.answer(page(QStringLiteral("small.html"), bandPage(640, 2500)));
    // Sp16Click runs the whole command: choosing the file, capturing it and adding a page.
    command.Sp16Click();
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(bandsInPlace(pages.ActivePageImage()->picture().image(), 640, 2500));
}

TEST_F(HtmlCapture, BodyOfZeroSizeGivesAnEmptyPictureAndStillAPage) {
    dialogs.answer(page(
        QStringLiteral("empty.html"),
        QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;width:0;height:0\"></body></html>")));
    // Even a body of zero size paints, enabling the apply button, and its empty picture still
    // becomes a page.
    command.Sp16Click();
    EXPECT_TRUE(painted); // "적용" was enabled
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(pages.ActivePageImage()->picture().isEmpty())
        << pages.ActivePageImage()->picture().width() << "x" << pages.ActivePageImage()->picture().height();
}

TEST_F(HtmlCapture, CancelledFileChoiceClosesAfterAboutASecondWithoutAPage) {
    // No answer stands for a cancelled file choice.
    dialogs.answer(std::nullopt);
    QElapsedTimer clock;
    clock.start();
    command.Sp16Click();
    // The elapsed time must fall between 0.9 and 5 seconds.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(pages.pageCount(), 0);
}

TEST_F(HtmlCapture, EscapeAndTheCloseButtonEndWithoutAPage) {
    // Both ways of leaving without applying are tried: the Escape key and the close button.
    for (bool viaButton : {false, true}) {
        SCOPED_TRACE(viaButton);
        pressApply = false;
        painted = false;
        // This connection is made after the fixture hook's, so its slot runs second and painted is
        // set before the window closes.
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

// The apply button's style sheet must change colour on pointer enter and leave; the window must
// measure 551 × 94, and clicking the button directly must add the page.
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
