// The page control with coloured tabs: the change veto, tab painting and the rows of tabs.
#include "controls/ColouredTabBar.h"
#include "controls/TCustomPageControles.h"
#include "controls/TCustomTabSheetes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture gives the control and every tab this colour, and the page-body test expects to find
// it at a sheet's centre.
const QColor kTabBlue(229, 241, 255);

// Antialiasing is off so glyph pixels carry exactly the font colour, which lets boundsOf find text
// by exact match.
QFont crispFont() {
    QFont font;
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Grows bounds by each pixel of exactly that colour inside area. An empty QRect means nothing
// matched, and image.valid skips any part of area outside the image.
QRect boundsOf(const QImage& image, const QRect& area, const QColor& colour) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && QColor(image.pixel(x, y)) == colour) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class PageControles : public ::testing::Test {
protected:
    // Each TTabSheetes created with the control as parent joins it as a page, giving tabs 0 to 2.
    // The control is shown and exposed before any test paints or clicks.
    void SetUp() override {
        control = new TPageControles;
        control->setColor(kTabBlue);
        for (const char* caption : {"설명서와 안내", "캡쳐된 이미지", "MMS 의 발송"}) {
            auto* sheet = new TTabSheetes(QString::fromUtf8(caption), control);
            sheet->setTabColor(kTabBlue);
            sheet->setTabFontColor(Qt::black);
        }
        control->resize(500, 300);
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control));
    }
    // The sheets were created with the control as parent, so this delete takes them too.
    void TearDown() override { delete control; }

    ColouredTabBar* bar() const { return control->colouredTabBar(); }
    // Clicks the centre of the rectangle the bar reports as painted, so clicks also hit tabs that
    // are laid out in rows or turned.
    void clickTab(int index) {
        QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->paintedTabRect(index).center());
    }
    // Converting to RGB32 makes every pixel opaque, so exact comparisons with QColor values work.
    QImage barImage() const { return bar()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TPageControles* control = nullptr;
};

} // namespace

TEST_F(PageControles, OnChangingToTabCanRefuseAChange) {
    QList<int> asked;
    control->setOnChangingToTab([&](TCustomPageControles* sender, int index, bool& allowChange) {
        EXPECT_EQ(sender, control);
        EXPECT_TRUE(allowChange); // starts true
        asked.append(index);
        allowChange = index != 2;
    });
    QSignalSpy changes(control, &TCustomPageControles::Change);

    // A refused tab is still recorded as lastPressedTab, while the current index and the Change
    // signal stay unchanged.
    clickTab(2);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(control->lastPressedTab(), 2);
    EXPECT_EQ(changes.count(), 0);

    clickTab(1);
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(control->lastPressedTab(), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().toInt(), 1);
    EXPECT_EQ(asked, (QList<int>{2, 1}));

    // Pressing the tab already shown asks nothing.
    clickTab(1);
    EXPECT_EQ(asked.size(), 2);

    // The keyboard goes through the same question: Ctrl+Tab towards tab 2 is refused.
    QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(asked.last(), 2);
    QTest::keyClick(bar(), Qt::Key_Left);
    EXPECT_EQ(control->currentIndex(), 0);

    // A change made in code is not asked about.
    control->setCurrentIndex(2);
    EXPECT_EQ(control->currentIndex(), 2);
    // asked now holds 2, 1, 2, 0: the refused click, the accepted click, Ctrl+Tab from 1, and the
    // Left key back to 0. setCurrentIndex added nothing.
    EXPECT_EQ(asked.size(), 4);
}

TEST_F(PageControles, OrdinaryChangingCheckCanAlsoRefuse) {
    bool ordinaryAsked = false;
    // A handler that leaves allowChange untouched accepts, so the ordinary OnChanging check runs
    // next.
    control->setOnChangingToTab([](TCustomPageControles*, int, bool&) {});
    control->setOnChanging([&](TCustomPageControles*, bool& allowChange) {
        ordinaryAsked = true;
        allowChange = false;
    });
    clickTab(1);
    EXPECT_TRUE(ordinaryAsked);
    EXPECT_EQ(control->currentIndex(), 0);

    // A refusal by OnChangingToTab stops before the ordinary check.
    ordinaryAsked = false;
    control->setOnChangingToTab([](TCustomPageControles*, int, bool& allowChange) { allowChange = false; });
    clickTab(2);
    EXPECT_FALSE(ordinaryAsked);
    EXPECT_EQ(control->currentIndex(), 0);
}

TEST_F(PageControles, TabsArePaintedInTheirPagesColours) {
    control->sheet(0)->setTabColor(QColor(0, 200, 0));
    control->sheet(1)->setTabColor(QColor(0, 0, 200));
    control->sheet(1)->setTabFontColor(QColor(255, 0, 0));
    const QImage image = barImage();
    const QRect tab0 = bar()->paintedTabRect(0);
    const QRect tab1 = bar()->paintedTabRect(1);
    // Each tab colour is sampled 3 pixels inside the tab's left edge at mid-height. Red text is
    // then looked for in both tabs and must appear only in tab 1.
    EXPECT_EQ(QColor(image.pixel(tab0.left() + 3, tab0.center().y())), QColor(0, 200, 0));
    EXPECT_EQ(QColor(image.pixel(tab1.left() + 3, tab1.center().y())), QColor(0, 0, 200));
    EXPECT_FALSE(boundsOf(image, tab1, QColor(255, 0, 0)).isEmpty());
    EXPECT_TRUE(boundsOf(image, tab0, QColor(255, 0, 0)).isEmpty());
    // Default colours of a new sheet: the button face and black.
    TTabSheetes plain;
    EXPECT_EQ(plain.TabColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(plain.TabFontColor(), QColor(Qt::black));
}

TEST_F(PageControles, InactiveCaptionSitsTwoPixelsNearerThePage) {
    for (QTabWidget::TabPosition position : {QTabWidget::North, QTabWidget::South}) {
        control->setTabPosition(position);
        for (int i = 0; i < control->count(); ++i) {
            control->sheet(i)->setFont(crispFont());
            control->sheet(i)->setCaption("WW");
            control->sheet(i)->setTabFontColor(QColor(255, 0, 0));
        }
        control->setCurrentIndex(0);
        // The short wait lets the layout and repaint after the position and index changes happen
        // before the bar is grabbed.
        QTest::qWait(20);
        const QImage image = barImage();
        const QRect active = boundsOf(image, bar()->paintedTabRect(0), QColor(255, 0, 0));
        const QRect inactive = boundsOf(image, bar()->paintedTabRect(1), QColor(255, 0, 0));
        ASSERT_FALSE(active.isEmpty());
        ASSERT_FALSE(inactive.isEmpty());
        // Below the page (South) the inactive caption is instead 2 pixels higher, again towards
        // the page; equal widths show only the offset differs.
        const int drop = position == QTabWidget::North ? 2 : -2;
        EXPECT_EQ(inactive.top(), active.top() + drop) << "position " << position;
        EXPECT_EQ(inactive.width(), active.width());
        // Centred in the tab.
        EXPECT_NEAR(active.center().x(), bar()->currentLayout().rects[0].center().x(), 1);
    }
}

TEST_F(PageControles, TabsWrapIntoRowsAndTheCurrentRowTouchesThePage) {
    // Six long captions on top of the three short ones cannot fit 300 pixels in one row, so the
    // bar must wrap.
    for (int i = 0; i < 6; ++i)
        new TTabSheetes(QString("긴 페이지 제목 %1").arg(i), control);
    control->resize(300, 300);
    QTest::qWait(20);
    controls::TabStripLayout layout = bar()->currentLayout();
    ASSERT_GT(layout.rowCount, 1);
    // The bar is exactly as tall as all its rows, every tab lies within it, and the current tab 0
    // sits in the bottom row, against the page.
    EXPECT_EQ(bar()->height(), layout.thickness);
    for (const QRect& r : layout.rects)
        EXPECT_TRUE(bar()->rect().contains(r)) << r.x() << "," << r.y();
    EXPECT_EQ(layout.rects[0].bottom(), bar()->height() - 1);
    // The pages sit below the whole strip.
    EXPECT_GE(control->currentWidget()->mapTo(control, QPoint(0, 0)).y(), bar()->geometry().bottom());

    // Choosing a tab of another row brings that row down to the page.
    const int last = control->count() - 1;
    // The last tab must be in another row, or the click below would not test the row swap.
    ASSERT_NE(layout.rowOf[last], layout.rowOf[0]);
    clickTab(last);
    EXPECT_EQ(control->currentIndex(), last);
    layout = bar()->currentLayout();
    EXPECT_EQ(layout.rects[last].bottom(), bar()->height() - 1);
    // After the click, the last tab's row is the bottom one and tab 0 has moved up.
    EXPECT_LT(layout.rects[0].bottom(), bar()->height() - 1);
}

TEST_F(PageControles, TabsOnTheRightRunDownwardsWithTurnedCaptions) {
    control->setTabPosition(QTabWidget::East);
    control->sheet(1)->setFont(crispFont());
    control->sheet(1)->setTabFontColor(QColor(255, 0, 0));
    QTest::qWait(20);
    // With East the bar hugs the control's right side. Tabs are taller than wide and follow
    // downwards, tab 1 starting at most 2 pixels above the end of tab 0, and the caption's red
    // pixels also run taller than wide.
    EXPECT_GT(bar()->geometry().left(), control->width() / 2);
    EXPECT_EQ(bar()->geometry().right(), control->width() - 1);
    const QRect tab1 = bar()->paintedTabRect(1);
    EXPECT_GT(tab1.height(), tab1.width());
    EXPECT_GT(tab1.top(), bar()->paintedTabRect(0).bottom() - 3);
    const QRect text = boundsOf(barImage(), tab1, QColor(255, 0, 0));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(text.height(), text.width());
    clickTab(1);
    EXPECT_EQ(control->currentIndex(), 1);
}

TEST_F(PageControles, ImageListShiftsTheCaptionAndDrawsTheImageBesideIt) {
    control->sheet(1)->setFont(crispFont());
    const QRect before = bar()->currentLayout().rects[1];
    QPixmap green(16, 16);
    green.fill(QColor(0, 255, 0));
    QPixmap other(16, 16);
    other.fill(QColor(255, 0, 255));
    control->setImages({other, green});
    control->sheet(1)->setImageIndex(1);
    control->sheet(1)->setTabFontColor(QColor(255, 0, 0));
    control->setCurrentIndex(1);
    QTest::qWait(20);
    const QRect base = bar()->currentLayout().rects[1];
    // The image widens the tab by 16 for the picture plus 5 of spacing. textX then centres the
    // caption in what is left after those 21 pixels.
    EXPECT_EQ(base.width() - before.width(), 16 + 5);

    const QImage image = barImage();
    const QRect tab = bar()->paintedTabRect(1);
    const QRect picture = boundsOf(image, tab, QColor(0, 255, 0));
    const QRect text = boundsOf(image, tab, QColor(255, 0, 0));
    ASSERT_EQ(picture.size(), QSize(16, 16));
    ASSERT_FALSE(text.isEmpty());
    const QFontMetrics fm(crispFont());
    const int textX = base.left() + 21 + (base.width() - 21 - fm.horizontalAdvance(control->tabText(1))) / 2;
    const int textY = base.top() + (base.height() - fm.height()) / 2;
    // The picture ends 5 clear pixels before the caption's start (its right edge is textX - 6) and
    // rises 2 pixels above the text line.
    EXPECT_EQ(picture.right(), textX - 5 - 1);
    EXPECT_EQ(picture.top(), textY - 2);
    EXPECT_GE(text.left(), textX);
    EXPECT_TRUE(boundsOf(image, bar()->paintedTabRect(0), QColor(0, 255, 0)).isEmpty()); // sheet 0: image 0
}

TEST_F(PageControles, SheetsKnowTheirControlCaptionAndPaintTheControlColour) {
    TTabSheetes* sheet = qobject_cast<TTabSheetes*>(control->sheet(1));
    ASSERT_NE(sheet, nullptr);
    // A sheet reports its control, its index and its caption, and renaming it renames the tab.
    EXPECT_EQ(sheet->PageControl(), control);
    EXPECT_EQ(sheet->PageIndex(), 1);
    EXPECT_EQ(sheet->Caption(), QString::fromUtf8("캡쳐된 이미지"));
    sheet->setCaption("Image1");
    EXPECT_EQ(control->tabText(1), "Image1");
    EXPECT_EQ(sheet->ImageIndex(), 0);

    // A sheet made without a parent has no control until addSheet appends it, here as index 3.
    auto* loose = new TTabSheetes;
    loose->setCaption("later");
    EXPECT_EQ(loose->PageControl(), nullptr);
    EXPECT_EQ(control->addSheet(loose), 3);
    EXPECT_EQ(control->tabText(3), "later");

    control->setCurrentIndex(1);
    // A raised 2-pixel bevel sets 2-pixel margins and paints the light colour on the left and the
    // dark colour on the right, with the control colour inside.
    sheet->setBevelOuter(bvRaised);
    sheet->setBevelWidth(2);
    EXPECT_EQ(sheet->contentsMargins().left(), 2);
    QTest::qWait(20);
    const QImage page = sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(page.pixel(1, page.height() / 2), sheet->palette().color(QPalette::Light).rgb());
    EXPECT_EQ(page.pixel(page.width() - 1, page.height() / 2), sheet->palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(QColor(page.pixel(page.width() / 2, page.height() / 2)), kTabBlue);
}
