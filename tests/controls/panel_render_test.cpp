// Pixels of the two gradient panels, rendered off screen.
#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Largest channel difference between two colours.
int distance(const QColor& a, const QColor& b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

int countPixels(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += at(image, x, y) == colour;
    return n;
}

QRect boundsOf(const QImage& image, const QColor& colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == colour) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QFont crispFont() {
    QFont font;
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

const TGradientStyle kAllStyles[] = {gsHorizontal,       gsVertical, gsVerticalCenter,
                                     gsHorizontalCenter, gsElliptic, gsRectangle};

} // namespace

TEST(KPanelRender, EqualColoursPaintOneFlatColourInEveryStyle) {
    const QColor blue(172, 205, 255);
    for (const QSize size : {QSize(274, 102), QSize(7, 3), QSize(1, 1), QSize(300, 1)}) {
        for (TGradientStyle style : kAllStyles) {
            TKPanelMvGrad panel;
            panel.setBevelOuter(bvNone);
            panel.setColor(Qt::black); // would show through any gap
            panel.setBeginColor(blue);
            panel.setEndColor(blue);
            panel.setGradientStyle(style);
            panel.resize(size);
            const QImage image = render(panel);
            EXPECT_EQ(countPixels(image, image.rect(), blue), size.width() * size.height())
                << "style " << style << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(KPanelRender, StylesPutBeginAndEndColoursWhereTheyBelong) {
    const QColor begin(0, 0, 0), end(255, 255, 255);
    auto paint = [&](TGradientStyle style) {
        auto* panel = new TKPanelMvGrad;
        panel->setBevelOuter(bvNone);
        panel->setBeginColor(begin);
        panel->setEndColor(end);
        panel->setGradientStyle(style);
        panel->resize(300, 101);
        const QImage image = render(*panel);
        delete panel;
        return image;
    };
    QImage image = paint(gsHorizontal);
    EXPECT_EQ(at(image, 0, 50), begin);
    EXPECT_EQ(at(image, 299, 50), end);
    EXPECT_EQ(at(image, 150, 0), at(image, 150, 100)); // stripes run the full height
    EXPECT_LE(distance(at(image, 150, 50), QColor(128, 128, 128)), 2);

    image = paint(gsVertical);
    // 101 rows for 256 bands: band 0 and band 255 round away, so the top row is step 1 and the bottom
    // row step 254.
    EXPECT_EQ(at(image, 150, 0), QColor(1, 1, 1));
    EXPECT_EQ(at(image, 150, 100), QColor(254, 254, 254));

    image = paint(gsVerticalCenter); // h = 50: rows 0 and 100 begin, row 50 end
    EXPECT_EQ(at(image, 10, 0), begin);
    EXPECT_EQ(at(image, 10, 100), begin);
    EXPECT_EQ(at(image, 10, 50), end);
    EXPECT_EQ(at(image, 10, 25), QColor(128, 128, 128)); // step 25 of 50

    image = paint(gsHorizontalCenter); // h = 150: columns 0 and 299 begin, 150 end
    EXPECT_EQ(at(image, 0, 10), begin);
    EXPECT_EQ(at(image, 299, 10), begin);
    EXPECT_EQ(at(image, 150, 10), end);

    image = paint(gsRectangle);
    EXPECT_EQ(at(image, 0, 0), begin);
    EXPECT_EQ(at(image, 299, 100), begin);
    EXPECT_LE(distance(at(image, 150, 50), end), 2);

    image = paint(gsElliptic);
    // The corners lie inside the first few ellipses only; the centre inside nearly all.
    EXPECT_LE(distance(at(image, 0, 0), begin), 16);
    EXPECT_LE(distance(at(image, 150, 50), end), 8);
}

TEST(KPanelRender, BevelsAndCaption) {
    TKPanelMvGrad panel;
    panel.setBeginColor(QColor(172, 205, 255));
    panel.setEndColor(QColor(172, 205, 255));
    panel.setGradientStyle(gsRectangle);
    panel.resize(120, 40);
    const QColor light = QColor(panel.palette().color(QPalette::Light).rgb());
    const QColor dark = QColor(panel.palette().color(QPalette::Dark).rgb());
    QImage image = render(panel); // defaults: outer raised, width 1
    EXPECT_EQ(at(image, 0, 20), light);
    EXPECT_EQ(at(image, 60, 0), light);
    EXPECT_EQ(at(image, 119, 20), dark);
    EXPECT_EQ(at(image, 60, 39), dark);
    EXPECT_EQ(at(image, 1, 1), QColor(172, 205, 255));

    panel.setBevelWidth(2);
    panel.setBevelInner(bvLowered);
    image = render(panel);
    EXPECT_EQ(at(image, 1, 20), light);   // outer, second line
    EXPECT_EQ(at(image, 2, 20), dark);    // inner lowered: shadow at the top left
    EXPECT_EQ(at(image, 116, 20), light); // ... and highlight at the bottom right
    EXPECT_EQ(at(image, 4, 20), QColor(172, 205, 255));

    // Left-aligned caption starts after both bevels (b = 4); right-aligned ends before them.
    panel.setBevelInner(bvNone);
    panel.setBevelOuter(bvNone);
    panel.setBevelInner(bvRaised);
    panel.setBevelOuter(bvRaised);
    panel.setFont(crispFont());
    panel.setFontColor(QColor(255, 0, 0));
    panel.setCaption("MMM");
    panel.setAlignment(taLeftJustify);
    QRect text = boundsOf(render(panel), QColor(255, 0, 0));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 4);
    EXPECT_LE(text.left(), 6);
    EXPECT_NEAR(text.center().y(), 20, 3);
    panel.setAlignment(taRightJustify);
    text = boundsOf(render(panel), QColor(255, 0, 0));
    EXPECT_LE(text.right(), 115);
    EXPECT_GE(text.right(), 112);
}

TEST(GradPanRender, NineteenPixelTitleStripRunsFromColorEndToColorStart) {
    TGradPan strip;
    strip.setBevelOuter(bvNone);
    strip.setBackGroundEffect(bdDown);
    strip.setColorStart(QColor(255, 255, 128));
    strip.setColorEnd(QColor(255, 255, 255));
    strip.resize(252, 19);
    const QImage image = render(strip);
    EXPECT_EQ(at(image, 100, 0), QColor(255, 255, 255));
    EXPECT_EQ(at(image, 0, 0), QColor(255, 255, 255));
    // The bottom row is band 94: 255 - 127 * 94 / 100 = 135.62 -> 136.
    EXPECT_EQ(at(image, 100, 18), QColor(255, 255, 136));
    EXPECT_LE(distance(at(image, 100, 18), QColor(255, 255, 128)), 8);
    // Nineteen rows show nineteen of the hundred bands, getting steadily nearer ColorStart.
    for (int y = 1; y < 19; ++y) {
        EXPECT_LT(at(image, 100, y).blue(), at(image, 100, y - 1).blue()) << y;
        EXPECT_EQ(at(image, 0, y), at(image, 251, y)) << y;
    }
}

TEST(GradPanRender, BandEffectsPutTheColoursAtTheRightEdges) {
    const QColor start(0, 0, 0), end(200, 200, 200);
    auto paint = [&](TBackGroundEffect effect) {
        auto* strip = new TGradPan;
        strip->setBevelOuter(bvNone);
        strip->setColorStart(start);
        strip->setColorEnd(end);
        strip->setBackGroundEffect(effect);
        strip->resize(200, 100);
        const QImage image = render(*strip);
        delete strip;
        return image;
    };
    // One band per pixel along a 100-pixel side and two per pixel across the 200-pixel side.
    QImage image = paint(bdUp);
    EXPECT_EQ(at(image, 50, 0), start);
    EXPECT_EQ(at(image, 50, 99), QColor(198, 198, 198)); // entry 99
    image = paint(bdDown);
    EXPECT_EQ(at(image, 50, 0), end);
    EXPECT_EQ(at(image, 50, 99), QColor(2, 2, 2));
    image = paint(bdLeft);
    EXPECT_EQ(at(image, 0, 50), start);
    EXPECT_EQ(at(image, 199, 50), QColor(198, 198, 198));
    image = paint(bdRight);
    EXPECT_EQ(at(image, 0, 50), end);
    image = paint(bdHorzIn); // entries 1, 3, ..., 99, 98, ..., 0
    EXPECT_EQ(at(image, 50, 0), QColor(2, 2, 2));
    EXPECT_EQ(at(image, 50, 49), QColor(198, 198, 198));
    EXPECT_EQ(at(image, 50, 50), QColor(196, 196, 196));
    EXPECT_EQ(at(image, 50, 99), start);
    image = paint(bdHorzOut);
    EXPECT_EQ(at(image, 50, 99), end);
    EXPECT_EQ(at(image, 50, 49), QColor(2, 2, 2));
    image = paint(bdVertIn); // the default effect
    EXPECT_EQ(at(image, 0, 50), QColor(2, 2, 2));
    EXPECT_EQ(at(image, 199, 50), start);
    EXPECT_EQ(at(image, 99, 50), QColor(198, 198, 198));
    image = paint(bdVertOut);
    EXPECT_EQ(at(image, 199, 50), end);
    image = paint(bdFlat);
    EXPECT_EQ(countPixels(image, image.rect(), start), 200 * 100);
}

TEST(GradPanRender, ImageEffects) {
    TGradPan strip;
    strip.setBevelOuter(bvNone);
    strip.setColorStart(QColor(0, 128, 0));
    strip.setBackGroundEffect(bdTileImage);
    strip.resize(120, 60);
    QImage image = render(strip); // default bitmap: 50 x 50 white with a black outline
    EXPECT_EQ(at(image, 0, 0), QColor(Qt::black));
    EXPECT_EQ(at(image, 1, 1), QColor(Qt::white));
    EXPECT_EQ(at(image, 49, 25), QColor(Qt::black));
    EXPECT_EQ(at(image, 50, 25), QColor(Qt::black));
    EXPECT_EQ(at(image, 110, 55), QColor(Qt::white)); // third column, second row

    // Ctl3D keeps a margin of 2 * BevelWidth + BorderWidth clear.
    strip.setCtl3D(true);
    strip.setBevelWidth(2);
    strip.setColor(QColor(9, 9, 9));
    image = render(strip);
    EXPECT_EQ(at(image, 4, 4), QColor(Qt::black));
    EXPECT_EQ(at(image, 3, 10), QColor(9, 9, 9));

    strip.setCtl3D(false);
    strip.setBackGroundEffect(bdStretchImage);
    image = render(strip);
    EXPECT_EQ(at(image, 0, 30), QColor(Qt::black));
    EXPECT_EQ(at(image, 60, 30), QColor(Qt::white));
    EXPECT_EQ(at(image, 119, 30), QColor(9, 9, 9)); // the stretch stops one pixel short

    strip.setBitmap(QImage());
    image = render(strip);
    EXPECT_EQ(countPixels(image, image.rect(), QColor(0, 128, 0)), 120 * 60);
}

TEST(GradPanRender, TextEffectsAndTurnedText) {
    TGradPan strip;
    strip.setBevelOuter(bvNone);
    strip.setBackGroundEffect(bdFlat);
    strip.setColorStart(Qt::white);
    strip.setColorShadow(QColor(0, 0, 255));
    strip.setFont(crispFont());
    strip.setFontColor(QColor(255, 0, 0));
    strip.setCaption("HH");
    strip.setTextEffect(teShadow);
    strip.resize(160, 60);
    QImage image = render(strip);
    const QRect text = boundsOf(image, QColor(255, 0, 0));
    const QRect shadow = boundsOf(image, QColor(0, 0, 255));
    ASSERT_FALSE(text.isEmpty());
    // The shadow sticks out one pixel below and right of the text.
    EXPECT_EQ(shadow.bottomRight(), text.bottomRight() + QPoint(1, 1));
    EXPECT_NEAR(text.center().x(), 80, 2);

    strip.setTextEffect(tenone);
    image = render(strip);
    EXPECT_EQ(countPixels(image, image.rect(), QColor(0, 0, 255)), 0);

    // Turned up, left and bottom: the line box runs up from y = height - e - 1, starting at x = e + 2.
    strip.setTextRotation(TrUp);
    strip.setAlignment(taLeftJustify);
    strip.setVertAlign(VlBottom);
    image = render(strip);
    QRect turned = boundsOf(image, QColor(255, 0, 0));
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(turned.height(), turned.width()); // "HH" now runs vertically
    EXPECT_GE(turned.left(), 3);
    EXPECT_LE(turned.bottom(), 58);
    EXPECT_GE(turned.bottom(), 50);

    // Turned down, right and top: the text ends at x = width - e - 2 and starts at y = e + 1.
    strip.setTextRotation(TrDown);
    strip.setAlignment(taRightJustify);
    strip.setVertAlign(vlTop);
    image = render(strip);
    turned = boundsOf(image, QColor(255, 0, 0));
    ASSERT_FALSE(turned.isEmpty());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_LE(turned.right(), 157);
    EXPECT_GE(turned.top(), 2);
    EXPECT_LE(turned.top(), 8);
}

TEST(GradPanRender, Bevels) {
    TGradPan strip;
    strip.setBackGroundEffect(bdFlat);
    strip.setColorStart(QColor(50, 50, 50));
    strip.resize(100, 19);
    QImage image = render(strip); // outer raised, width 1
    EXPECT_EQ(at(image, 0, 9), QColor(255, 255, 255));
    EXPECT_EQ(at(image, 50, 0), QColor(255, 255, 255));
    EXPECT_EQ(at(image, 99, 9), QColor(128, 128, 128));
    EXPECT_EQ(at(image, 50, 18), QColor(128, 128, 128));

    strip.setBevelOuter(bvNone);
    strip.setBevelInner(bvLowered);
    image = render(strip); // inner inset by 1 with no outer bevel
    EXPECT_EQ(at(image, 0, 9), QColor(50, 50, 50));
    EXPECT_EQ(at(image, 1, 9), QColor(128, 128, 128));
    EXPECT_EQ(at(image, 98, 9), QColor(255, 255, 255));
}
