/*
 * Lays out, paints and drives a QTabBar for a TCustomPageControles in its own geometry. Each tab's
 * length comes from its sheet's font and caption plus the owner's image size, row thickness from
 * the tallest font or image, and layoutTabStrip turns these into one rectangle per tab for the
 * current side and the owner's multi-line setting. Painting, hit testing, size hints and the
 * accessible interface each recompute that layout from the current size, so they agree on where
 * every tab is. The current tab is drawn last, grown by kTabLift, over the base line. Mouse
 * presses and arrow keys do not select a tab themselves but ask the owner through requestChange.
 */
#include "controls/ColouredTabBar.h"

#include "controls/AccessibleTabBar.h"
#include "controls/TCustomPageControles.h"
#include "controls/TCustomTabSheetes.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace controls;

namespace {

constexpr int kTextPadding = 6;  // free space at each end of a caption along the strip
constexpr int kRowPadding = 3;   // free space above and below a caption across the strip
constexpr int kImageGap = 5;     // between the image and the caption
constexpr int kInactiveDrop = 2; // an inactive tab's caption sits this much nearer the page

} // namespace

ColouredTabBar::ColouredTabBar(TCustomPageControles* owner)
    : QTabBar(owner)
    , FOwner(owner) {
    // A function-local static runs the lambda once per process, so the factory is installed when
    // the first bar is built and never again for later bars.
    static const bool accessible = [] {
        QAccessible::installFactory(&controls::accessibleTabBarFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    // QTabBar's own base, stretching, scroll buttons, eliding and dragging are turned off; the
    // base line is drawn by paintBaseLine and tab places come from layoutTabStrip.
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setMovable(false);
}

// Rounded and triangular shapes give the same side; north, and any shape not listed, gives Top.
TabSide ColouredTabBar::side() const {
    switch (shape()) {
    case RoundedSouth:
    case TriangularSouth:
        return TabSide::Bottom;
    case RoundedWest:
    case TriangularWest:
        return TabSide::Left;
    case RoundedEast:
    case TriangularEast:
        return TabSide::Right;
    case RoundedNorth:
    case TriangularNorth:
        break;
    }
    return TabSide::Top;
}

bool ColouredTabBar::vertical() const {
    return side() == TabSide::Left || side() == TabSide::Right;
}

static QFont tabFont(const TCustomTabSheetes* sheet, const QFont& fallback) {
    return sheet ? sheet->font() : fallback;
}

// The owner's image size wins; otherwise a single tab with an icon makes every tab reserve
// iconSize(), and with neither the empty size means no image space.
QSize ColouredTabBar::labelImageSize() const {
    const QSize listed = FOwner->imageSize();
    if (!listed.isEmpty()) return listed;
    for (int i = 0; i < count(); ++i) {
        if (!tabIcon(i).isNull()) return iconSize();
    }
    return {};
}

// For example, fonts 16 and 18 pixels high with a 16x16 image on a horizontal bar give max(18, 16)
// + 2 * 3 = 24.
int ColouredTabBar::rowThickness() const {
    int text = QFontMetrics(font()).height();
    for (int i = 0; i < count(); ++i)
        text = qMax(text, QFontMetrics(tabFont(FOwner->sheet(i), font())).height());
    const QSize image = labelImageSize();
    const int imageAcross = vertical() ? image.width() : image.height();
    return qMax(text, imageAcross) + 2 * kRowPadding;
}

QList<int> ColouredTabBar::tabExtents() const {
    const QSize image = labelImageSize();
    // Captions are measured with horizontalAdvance on vertical bars too, since they are drawn
    // turned; a 40-pixel caption with a 16-pixel image gives 40 + 12 + 16 + 5 = 73.
    const int imageAlong = image.isEmpty() ? 0 : (vertical() ? image.height() : image.width()) + kImageGap;
    QList<int> extents;
    for (int i = 0; i < count(); ++i) {
        const QFontMetrics fm(tabFont(FOwner->sheet(i), font()));
        extents.append(fm.horizontalAdvance(tabText(i)) + 2 * kTextPadding + imageAlong);
    }
    return extents;
}

// Nothing is cached: each call measures the current tabs and fonts again and lays them out for the
// given length, current index, MultiLine and side.
TabStripLayout ColouredTabBar::layoutFor(int available) const {
    return layoutTabStrip(tabExtents(), rowThickness(), available, currentIndex(), FOwner->MultiLine(),
                          side());
}

TabStripLayout ColouredTabBar::currentLayout() const {
    return layoutFor(vertical() ? height() : width());
}

// Rows are wrapped against the owner's length; before the owner has a size, the length is the sum
// of all extents plus both margins, room for every tab side by side.
QSize ColouredTabBar::sizeHint() const {
    int length = vertical() ? FOwner->height() : FOwner->width();
    if (length <= 0) {
        const QList<int> extents = tabExtents();
        length = 2 * kTabStripMargin;
        for (int e : extents)
            length += e;
    }
    const TabStripLayout layout = layoutFor(length);
    return vertical() ? QSize(layout.thickness, length) : QSize(length, layout.thickness);
}

QSize ColouredTabBar::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const int across = vertical() ? hint.width() : hint.height();
    // Along the strip the minimum is two row thicknesses; across it is the hinted thickness.
    const int along = 2 * rowThickness();
    return vertical() ? QSize(across, along) : QSize(along, across);
}

// Only the current tab grows, by kTabLift on the three sides away from the page; with lift L a Top
// tab at (10, 5, 60x20) becomes (10-L, 5-L, 60+2L x 20+L).
QRect ColouredTabBar::paintedTabRect(int index) const {
    const TabStripLayout layout = currentLayout();
    if (index < 0 || index >= layout.rects.size()) return QRect();
    const QRect base = layout.rects[index];
    if (index != currentIndex()) return base;
    switch (side()) {
    case TabSide::Top:
        return base.adjusted(-kTabLift, -kTabLift, kTabLift, 0);
    case TabSide::Bottom:
        return base.adjusted(-kTabLift, 0, kTabLift, kTabLift);
    case TabSide::Left:
        return base.adjusted(-kTabLift, -kTabLift, 0, kTabLift);
    case TabSide::Right:
        return base.adjusted(0, -kTabLift, kTabLift, kTabLift);
    }
    return base;
}

int ColouredTabBar::tabAtPoint(QPoint pos) const {
    // The active tab is painted last, over its neighbours, so it is found first.
    if (paintedTabRect(currentIndex()).contains(pos)) return currentIndex();
    // With no current tab, paintedTabRect(-1) is empty and the first test never matches; -1 means
    // the point is on no tab.
    const TabStripLayout layout = currentLayout();
    for (int i = 0; i < layout.rects.size(); ++i)
        if (layout.rects[i].contains(pos)) return i;
    return -1;
}

// Order matters: background in the owner's Color, inactive tabs, base line, then the current tab
// so it covers the line at its foot and overlaps its neighbours.
void ColouredTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FOwner->Color());
    const TabStripLayout layout = currentLayout();
    const int current = currentIndex();
    for (int i = 0; i < layout.rects.size(); ++i)
        if (i != current) paintTab(painter, i, layout.rects[i], false);
    paintBaseLine(painter, layout);
    if (current >= 0 && current < layout.rects.size())
        paintTab(painter, current, layout.rects[current], true);
}

// One pixel on the edge facing the page: Light for Top and Left, Dark for Bottom and Right.
void ColouredTabBar::paintBaseLine(QPainter& painter, const TabStripLayout&) {
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    switch (side()) {
    case TabSide::Top:
        painter.fillRect(QRect(0, height() - 1, width(), 1), highlight);
        break;
    case TabSide::Bottom:
        painter.fillRect(QRect(0, 0, width(), 1), shadow);
        break;
    case TabSide::Left:
        painter.fillRect(QRect(width() - 1, 0, 1, height()), highlight);
        break;
    case TabSide::Right:
        painter.fillRect(QRect(0, 0, 1, height()), shadow);
        break;
    }
}

// The active tab is filled in its lifted rectangle, but its label is placed from the unlifted
// base.
void ColouredTabBar::paintTab(QPainter& painter, int index, const QRect& base, bool active) {
    const QRect r = active ? paintedTabRect(index) : base;
    if (r.isEmpty()) return;
    const TCustomTabSheetes* sheet = FOwner->sheet(index);
    const QColor fill = sheet ? sheet->TabColor() : palette().color(QPalette::Button);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(r, fill);
    const QRect leftEdge(r.left(), r.top(), 1, r.height());
    const QRect rightEdge(r.right(), r.top(), 1, r.height());
    const QRect topEdge(r.left(), r.top(), r.width(), 1);
    const QRect bottomEdge(r.left(), r.bottom(), r.width(), 1);
    // The edge touching the page is never drawn; the others get Light on top and left and Dark on
    // bottom and right.
    switch (side()) {
    case TabSide::Top:
        painter.fillRect(leftEdge, highlight);
        painter.fillRect(topEdge, highlight);
        painter.fillRect(rightEdge, shadow);
        break;
    case TabSide::Bottom:
        painter.fillRect(leftEdge, highlight);
        painter.fillRect(bottomEdge, shadow);
        painter.fillRect(rightEdge, shadow);
        break;
    case TabSide::Left:
        painter.fillRect(topEdge, highlight);
        painter.fillRect(leftEdge, highlight);
        painter.fillRect(bottomEdge, shadow);
        break;
    case TabSide::Right:
        painter.fillRect(topEdge, highlight);
        painter.fillRect(rightEdge, shadow);
        painter.fillRect(bottomEdge, shadow);
        break;
    }
    // save and restore keep this clip from reaching the next tab.
    painter.save();
    painter.setClipRect(r);
    paintTabLabel(painter, index, base, active);
    painter.restore();
}

void ColouredTabBar::paintTabLabel(QPainter& painter, int index, const QRect& base, bool active) {
    const TCustomTabSheetes* sheet = FOwner->sheet(index);
    const QFont font = tabFont(sheet, this->font());
    const QFontMetrics fm(font);
    painter.setFont(font);
    painter.setPen(sheet ? sheet->TabFontColor() : QColor(Qt::black));
    const QString text = tabText(index);
    const int textWidth = fm.horizontalAdvance(text);
    const int textHeight = fm.height();
    const QList<QPixmap>& images = FOwner->Images();
    const QSize imageSize = labelImageSize();
    // A sheet picks its picture from the owner's Images by ImageIndex; a page that is not a sheet
    // uses its tab index.
    const int imageIndex = sheet ? sheet->ImageIndex() : index;
    const bool hasImage = !imageSize.isEmpty();
    // Pages that are not sheets carry their picture as the tab's own icon.
    const QPixmap iconImage =
        images.isEmpty() && !tabIcon(index).isNull() ? tabIcon(index).pixmap(imageSize) : QPixmap();
    // The tab icon is used only when the owner has no Images; otherwise Images[imageIndex] when in
    // range, else no picture, though hasImage may still reserve its space.
    const QPixmap* image = !iconImage.isNull()                             ? &iconImage
                           : imageIndex >= 0 && imageIndex < images.size() ? &images[imageIndex]
                                                                           : nullptr;

    if (!vertical()) {
        QRect area = base;
        if (hasImage) area.setLeft(area.left() + imageSize.width() + kImageGap);
        // The caption is centred in the space right of the image: base 0 to 72 with a 16-pixel
        // image leaves area from 21, 52 wide, so a 40-pixel caption starts at 27 and the image at
        // 27 - 5 - 16 = 6.
        const int x = area.left() + (area.width() - textWidth) / 2;
        int y = base.top() + (base.height() - textHeight) / 2;
        // Inactive captions move toward the page, down on Top and up on Bottom; the active one
        // stays centred.
        if (!active) y += side() == TabSide::Top ? kInactiveDrop : -kInactiveDrop;
        painter.drawText(QPoint(x, y + fm.ascent()), text);
        if (image) painter.drawPixmap(x - kImageGap - imageSize.width(), y - 2, *image);
        return;
    }

    // Tabs at the side: the caption is turned to run along the strip, downwards on the right, upwards on
    // the left, with the image above it.
    QRect area = base;
    if (hasImage) area.setTop(area.top() + imageSize.height() + kImageGap);
    // boxLeft is the left edge of the turned caption's box, which is textHeight wide across the
    // strip.
    int boxLeft = base.left() + (base.width() - textHeight) / 2;
    // Inactive captions move toward the page: left on the Right side, right on the Left side.
    if (!active) boxLeft += side() == TabSide::Right ? -kInactiveDrop : kInactiveDrop;
    const int textTop = area.top() + (area.height() - textWidth) / 2;
    painter.save();
    if (side() == TabSide::Right) {
        // After the turn the x axis points down and y points left, so the text runs downward
        // inside the box.
        painter.translate(boxLeft + textHeight, textTop);
        painter.rotate(90);
    } else {
        // Turning by -90 makes x point up, so the text starts at the box's bottom and reads
        // upward.
        painter.translate(boxLeft, textTop + textWidth);
        painter.rotate(-90);
    }
    painter.drawText(QPoint(0, fm.ascent()), text);
    painter.restore();
    // The image is centred across the strip above the caption's box.
    if (image)
        painter.drawPixmap(boxLeft + (textHeight - imageSize.width()) / 2,
                           textTop - kImageGap - imageSize.height(), *image);
}

// Other buttons are ignored so they pass on to the parent; FLastPressedTab is set before
// requestChange, to -1 when no tab was hit.
void ColouredTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const int index = tabAtPoint(event->position().toPoint());
    FOwner->FLastPressedTab = index;
    if (index >= 0) FOwner->requestChange(index);
}

// A double click acts as one more press.
void ColouredTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// Move and release are accepted without calling QTabBar's handlers, so its dragging and release
// handling never run.
void ColouredTabBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ColouredTabBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// Only plain arrows act: Left and Up step -1, Right and Down +1; any modifier, as in Ctrl+Right,
// ignores the key.
void ColouredTabBar::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        step = -1;
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        step = 1;
    if (step == 0 || event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    event->accept();
    const int target = FOwner->nextEnabledTab(currentIndex(), step, false);
    // A target of -1 means no tab to move to, and nothing is requested.
    if (target >= 0) FOwner->requestChange(target);
}

// Wheel events pass on to the parent and never change the tab.
void ColouredTabBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Adding, removing or relaying tabs changes the extents and layout, so the size hints are
// invalidated and the bar repainted; the two handlers below do the same.
void ColouredTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    updateGeometry();
    update();
}

void ColouredTabBar::tabRemoved(int index) {
    QTabBar::tabRemoved(index);
    updateGeometry();
    update();
}

void ColouredTabBar::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    updateGeometry();
    update();
}
