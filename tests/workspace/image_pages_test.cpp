#include "ScriptedPorts.h"
#include "WorkspaceFixture.h"

using workspace::ImageWorkspace;

// Tests ImageWorkspace's page handling through the Pages fixture: how tabs are named, which page
// becomes active after a removal, and what filling a page does to the status panels, zoom track
// and save mark. They also cover enabled actions, the progress caption and how the image control
// paints. Each test drives `ws` directly and then reads back the tabs, status panels, track,
// percent label and window title that the workspace updates.
TEST_F(Pages, NamesFollowTabPositionAndMayRepeat) {
    ws.NewImagePage();
    ws.NewImagePage();
    EXPECT_EQ(tabName(0), "Image0");
    EXPECT_EQ(tabName(1), "Image1");
    tabs->setCurrentIndex(0);
    ws.removeActivePage();
    ws.NewImagePage();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabName(0), "Image1");
    EXPECT_EQ(tabName(1), "Image1");
    EXPECT_EQ(tabs->currentIndex(), 1) << "the new page becomes the active one";
}

TEST_F(Pages, RemovingActivatesThePageBeforeOrTheLast) {
    for (int i = 0; i < 4; ++i)
        ws.NewImagePage();
    struct Step {
        int active;
        int expected;
    };
    // Four pages; close the third, then the first, then the middle of the rest.
    for (const Step s : {Step{2, 1}, Step{0, 1}, Step{1, 0}}) {
        tabs->setCurrentIndex(s.active);
        ws.removeActivePage();
        EXPECT_EQ(tabs->currentIndex(), s.expected) << "closing " << s.active;
    }
    ASSERT_EQ(tabs->count(), 1);
}

TEST_F(Pages, FillShowsSizeDepthAndNaturalSize) {
    // The zoom of 250 is reset to 100 by the fill, and the page takes the picture's 1024 by 768
    // size.
    track->setValue(250);
    ws.NewImagePage();
    ws.FillImagePage(solid(1024, 768), 0);
    EXPECT_EQ(status->panelText(1), " Height: 768 pixels  Width: 1024 pixels ");
    EXPECT_EQ(status->panelText(4), " Color Depth: Device");
    EXPECT_EQ(pct->text(), "100%");
    EXPECT_EQ(track->value(), 100);
    ASSERT_NE(ws.ActivePageImage(), nullptr);
    EXPECT_EQ(ws.ActivePageImage()->size(), QSize(1024, 768));
    EXPECT_EQ(ws.ActivePageImage()->AskToSave, 1);
}

TEST_F(Pages, EmptyCaptureLeavesOnePixelPageThatAsksToSave) {
    ws.NewImagePage();
    EXPECT_EQ(ws.ActivePageImage()->AskToSave, 0) << "a new page is unmarked until it is filled";
    // A null capture still marks the page to be saved. It leaves a 1 by 1 page, a blank size
    // panel, and the second argument as PageIcon.
    ws.FillImagePage(QImage(), 2);
    EXPECT_EQ(status->panelText(1), " ");
    EXPECT_EQ(ws.ActivePageImage()->size(), QSize(1, 1));
    EXPECT_EQ(ws.ActivePageImage()->AskToSave, 1);
    EXPECT_EQ(ws.activePage()->PageIcon, 2);
}

TEST_F(Pages, ActionsFollowThePageCount) {
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(track->isEnabled());
    ws.NewImagePage();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(track->isEnabled());
    ws.removeActivePage();
    // The test refreshes the actions with EnableImageActions after the removal, before checking
    // that they are disabled again.
    ws.EnableImageActions();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(track->isEnabled());
}

TEST_F(Pages, TabChangeBlanksPointerPanelsAndKeepsZoom) {
    ws.NewImagePage();
    ws.FillImagePage(solid(10, 20), 0);
    ws.NewImagePage();
    ws.FillImagePage(solid(30, 40), 0);
    track->setValue(200);
    status->setPanelText(2, "(1,2)");
    status->setPanelText(3, "5 x 5");
    // Picking a tab writes that page's size to panel 1 and blanks panels 2 and 3 to a single
    // space. The zoom of 200, set while the second page was active, leaves the first page at 10 by
    // 20.
    tabs->setCurrentIndex(0); // the user picks the first tab
    EXPECT_EQ(status->panelText(1), " Height: 20 pixels  Width: 10 pixels ");
    EXPECT_EQ(status->panelText(2), " ");
    EXPECT_EQ(status->panelText(3), " ");
    EXPECT_EQ(track->value(), 200);
    EXPECT_EQ(ws.ActivePageImage()->size(), QSize(10, 20)) << "switching pages does not zoom";
}

TEST_F(Pages, PercentButtonWithoutPagesSaysSo) {
    ScriptedMessages messages;
    // The queued Ok answers the message the button shows when there are no pages.
    messages.answer(core::Answer::Ok);
    ws.PctBtnClick();
    EXPECT_EQ(messages.texts(), QStringList{"앗! 캡쳐된 이미지가 없습니다..!"});
}

TEST_F(Pages, ProgressShowsPercentInCaption) {
    // The Running stage puts the percent in both the title and the bar. The Ending stage restores
    // the normal caption.
    ws.ProgressUpdate(workspace::ProgressStage::Running, 42);
    EXPECT_EQ(window.windowTitle(), "42%");
    EXPECT_EQ(progress->value(), 42);
    ws.ProgressUpdate(workspace::ProgressStage::Ending, 100);
    EXPECT_EQ(window.windowTitle(), "Pixora Ver6.0");
}

TEST_F(Pages, ClearStatusPanelsEmptiesAllFive) {
    ws.NewImagePage();
    ws.FillImagePage(solid(4, 4), 0);
    ws.ClearStatusPanels();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(status->panelText(i).isEmpty()) << i;
}

TEST_F(Pages, ImageControlPaintsItsPictureStretched) {
    ws.NewImagePage();
    QImage img = solid(2, 1, Qt::blue);
    img.setPixel(1, 0, qRgb(255, 255, 0));
    ws.FillImagePage(img, 0);
    // At 500 the 2 by 1 picture is painted as 10 by 5, each source pixel filling a 5 by 5 block.
    // The corners show blue on the left and yellow on the right.
    track->setValue(500);
    const QImage shown = ws.ActivePageImage()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(10, 5));
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(9, 4)), QColor(255, 255, 0));
}
