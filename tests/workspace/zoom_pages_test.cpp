// Which page a zoom change resizes, told as scenarios of user steps against the expected sizes.
#include "WorkspaceFixture.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// One user action or check in a scenario; fields an op does not use stay 0.
struct Step {
    enum Op { Capture, Track, Activate, Percent, CloseActive, ExpectSize, ExpectTrack } op;
    int a = 0, b = 0, c = 0; // Capture: width, height; Track: position; Activate: index;
                             // ExpectSize: page, width, height; ExpectTrack: position
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// gtest prints the scenario by its name rather than as raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ZoomPages : public Pages, public ::testing::WithParamInterface<Scenario> {};

} // namespace

// Steps run in order, and stepNo counts from 1 in failure messages.
TEST_P(ZoomPages, ResizeOnlyTheActivePageWhenTheTrackBarMoves) {
    int stepNo = 0;
    for (const Step& s : GetParam().steps) {
        ++stepNo;
        switch (s.op) {
        case Step::Capture:
            addPage(solid(s.a, s.b));
            break;
        case Step::Track:
            track->setValue(s.a);
            break;
        case Step::Activate:
            tabs->setCurrentIndex(s.a);
            break;
        case Step::Percent:
            ws.PctBtnClick();
            break;
        case Step::CloseActive:
            ws.removeActivePage();
            // EnableImageActions is run again after the page is removed.
            ws.EnableImageActions();
            break;
        case Step::ExpectSize:
            // ASSERT stops the scenario before ws.page() is reached with an index past the last
            // page.
            ASSERT_LT(s.a, ws.pageCount()) << "step " << stepNo;
            EXPECT_EQ(ws.page(s.a)->image()->size(), QSize(s.b, s.c)) << "step " << stepNo;
            break;
        case Step::ExpectTrack:
            // The slider value, the percent label and the tooltip must all read the same, e.g. 200
            // and "200%".
            EXPECT_EQ(track->value(), s.a) << "step " << stepNo;
            EXPECT_EQ(pct->text(), QStringLiteral("%1%").arg(s.a)) << "step " << stepNo;
            EXPECT_EQ(track->toolTip(), QStringLiteral("%1%").arg(s.a)) << "step " << stepNo;
            break;
        }
    }
}

using S = Step;
// Track changes resize only the active page, and the percent button brings the active page back to
// natural size. 1024x768 at 500% is 5120x3840; 50 at 1% is 0.5, raised to 1. After every page is
// closed the track keeps 250 until the next capture, which resets it to 100.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ZoomPages,
    ::testing::Values(Scenario{"FiveHundredPercentInTheScrollBox",
                               {{S::Capture, 1024, 768}, {S::Track, 500}, {S::ExpectSize, 0, 5120, 3840}}},
                      Scenario{"OnePercentNeverBelowOnePixel",
                               {{S::Capture, 50, 50}, {S::Track, 1}, {S::ExpectSize, 0, 1, 1}}},
                      Scenario{"NewPageLeavesTheZoomedPageAlone",
                               {{S::Capture, 100, 50},
                                {S::Track, 200},
                                {S::ExpectSize, 0, 200, 100},
                                {S::ExpectTrack, 200},
                                {S::Capture, 10, 10},
                                {S::ExpectSize, 0, 200, 100},
                                {S::Percent},
                                {S::ExpectSize, 1, 10, 10},
                                {S::ExpectSize, 0, 200, 100}}},
                      Scenario{"OtherPageKeepsItsSizeUntilPercentButton",
                               {{S::Capture, 100, 80},
                                {S::Capture, 60, 40},
                                {S::Activate, 0},
                                {S::Track, 200},
                                {S::ExpectSize, 0, 200, 160},
                                {S::Activate, 1},
                                {S::ExpectSize, 1, 60, 40},
                                {S::ExpectTrack, 200},
                                {S::Track, 300},
                                {S::ExpectSize, 1, 180, 120},
                                {S::Percent},
                                {S::ExpectSize, 1, 60, 40},
                                {S::ExpectSize, 0, 200, 160}}},
                      Scenario{"PercentButtonWithoutChangeStillShowsNaturalSize",
                               {{S::Capture, 100, 80},
                                {S::Capture, 60, 40},
                                {S::Activate, 0},
                                {S::Track, 200},
                                {S::Activate, 1},
                                {S::Track, 100},
                                {S::Activate, 0},
                                {S::ExpectSize, 0, 200, 160},
                                {S::ExpectTrack, 100},
                                {S::Percent},
                                {S::ExpectSize, 0, 100, 80}}},
                      Scenario{"ZoomSurvivesClosingAllPagesUntilTheNextCapture",
                               {{S::Capture, 40, 20},
                                {S::Track, 250},
                                {S::CloseActive},
                                {S::ExpectTrack, 250},
                                {S::Capture, 40, 20},
                                {S::ExpectTrack, 100},
                                {S::ExpectSize, 0, 40, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// At 500%, 1024x768 becomes 5120x3840 inside the page's scroll area. Each scroll bar's maximum is
// that size minus the viewport's. processEvents lets the scroll bars take the new size first.
TEST_F(Pages, ZoomedControlScrollsInsideItsPage) {
    addPage(solid(1024, 768));
    window.show();
    track->setValue(500);
    QScrollArea* box = ws.activePage()->scrollBox();
    EXPECT_EQ(box->widget(), image());
    EXPECT_EQ(image()->pos(), QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 5120 - box->viewport()->width());
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 3840 - box->viewport()->height());
}
