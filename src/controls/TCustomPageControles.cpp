/*
 * Runs a QTabWidget with a ColouredTabBar. requestChange vets a page change through two owner
 * callbacks, applies it and emits Change, and the keyboard cycling goes through it. The paint
 * handler fills the control in its own colour and frames the page area with a bevelled border.
 * Setters store the value and request a repaint or a new tab-bar geometry.
 */
#include "controls/TCustomPageControles.h"

#include "controls/ColouredTabBar.h"
#include "controls/GradientPaint.h"
#include "controls/TCustomTabSheetes.h"

#include <QKeyEvent>
#include <QPainter>

using namespace controls;

TCustomPageControles::TCustomPageControles(QWidget* parent)
    : QTabWidget(parent)
    , FTabBar(new ColouredTabBar(this))
    , FColor(palette().color(QPalette::Window)) {
    setTabBar(FTabBar);
}

// FOnChangingToTab may veto the given index first. FOnChanging is asked only if that passes, and
// its answer decides. With neither callback set, the change is allowed.
bool TCustomPageControles::CanChange(int index) {
    bool allowChange = true;
    if (FOnChangingToTab) FOnChangingToTab(this, index, allowChange);
    if (!allowChange) return false;
    bool ordinary = true;
    if (FOnChanging) FOnChanging(this, ordinary);
    return ordinary;
}

bool TCustomPageControles::requestChange(int index) {
    // Out-of-range, current and disabled targets are refused before any callback runs.
    if (index < 0 || index >= count() || index == currentIndex() || !isTabEnabled(index)) return false;
    if (!CanChange(index)) return false;
    setCurrentIndex(index);
    // Change is emitted only if the requested page actually became current.
    if (currentIndex() != index) return false;
    emit Change(index);
    return true;
}

int TCustomPageControles::addSheet(TCustomTabSheetes* sheet) {
    // The sheet's own caption is read before addTab makes the tab text its caption.
    const QString caption = sheet->Caption();
    return addTab(sheet, caption);
}

TCustomTabSheetes* TCustomPageControles::sheet(int index) const {
    return qobject_cast<TCustomTabSheetes*>(widget(index));
}

// The tab bar sizes its labels from this list, so its geometry is invalidated as well as
// repainted.
void TCustomPageControles::setImages(const QList<QPixmap>& images) {
    FImages = images;
    FTabBar->updateGeometry();
    FTabBar->update();
}

QSize TCustomPageControles::imageSize() const {
    // Only the first image's size counts. An empty list gives an invalid QSize.
    return FImages.isEmpty() ? QSize() : FImages.first().size();
}

void TCustomPageControles::setMultiLine(bool value) {
    FMultiLine = value;
    FTabBar->updateGeometry();
    FTabBar->update();
}

void TCustomPageControles::setColor(const QColor& value) {
    FColor = value;
    update();
    for (int i = 0; i < count(); ++i)
        widget(i)->update();
}

void TCustomPageControles::setBorderWidth(int value) {
    FBorderWidth = qMax(0, value);
    update();
}

void TCustomPageControles::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    FTabBar->updateGeometry();
}

void TCustomPageControles::resizeEvent(QResizeEvent* event) {
    // The number of tab rows depends on the width, so the strip's size hint changes with it.
    FTabBar->updateGeometry();
    QTabWidget::resizeEvent(event);
}

int TCustomPageControles::nextEnabledTab(int from, int step, bool wrap) const {
    const int n = count();
    // Tries up to n steps away from `from`. With wrap the candidate is reduced into 0..n-1 (from
    // 0, step -1, n 4 gives 3), and coming back to `from` means no other tab is enabled. Without
    // wrap the search stops at either end. With n 0 the loop never runs and the result is -1.
    for (int i = 1; i < n + 1; ++i) {
        int candidate = from + step * i;
        if (wrap)
            candidate = ((candidate % n) + n) % n;
        else if (candidate < 0 || candidate >= n)
            return -1;
        if (candidate == from) return -1;
        if (isTabEnabled(candidate)) return candidate;
    }
    return -1;
}

void TCustomPageControles::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
        step = 1;
    else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
        step = -1;
    // Ctrl+Shift+Tab delivered as Key_Tab flips the direction. Shift+Tab alone leaves step 0 and
    // is ignored so the parent can take it.
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)) step = -step;
    if (step == 0 || count() < 2) {
        event->ignore();
        return;
    }
    const int target = nextEnabledTab(currentIndex(), step, true);
    if (target >= 0) requestChange(target);
    // The key is accepted even when no tab qualifies or the change is vetoed.
    event->accept();
}

void TCustomPageControles::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FColor);
    // The page area: everything beside the tab strip.
    QRect pane = rect();
    if (!tabBar()->isHidden()) {
        const QRect strip = tabBar()->geometry();
        switch (tabPosition()) {
        case North:
            pane.setTop(strip.bottom() + 1);
            break;
        case South:
            pane.setBottom(strip.top() - 1);
            break;
        case West:
            pane.setLeft(strip.right() + 1);
            break;
        case East:
            pane.setRight(strip.left() - 1);
            break;
        }
    }
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // The frame of the page area on the three sides the strip does not draw.
    const int l = pane.left(), t = pane.top(), r = pane.right(), b = pane.bottom();
    if (tabPosition() != West) painter.fillRect(QRect(l, t, 1, pane.height()), highlight);
    if (tabPosition() != North) painter.fillRect(QRect(l, t, pane.width(), 1), highlight);
    if (tabPosition() != East) painter.fillRect(QRect(r, t, 1, pane.height()), shadow);
    if (tabPosition() != South) painter.fillRect(QRect(l, b, pane.width(), 1), shadow);
    // The bevelled area starts one pixel inside the frame lines drawn above.
    paintBevelledArea(painter, pane.adjusted(1, 1, -1, -1), FColor, FBevelOuter, FBevelInner, FBevelWidth,
                      FBorderWidth, highlight, shadow);
}

TPageControles::TPageControles(QWidget* parent)
    : TCustomPageControles(parent) {}

void TPageControles::setBevelInner(TPanelBevel value) {
    FBevelInner = value;
    update();
}

void TPageControles::setBevelOuter(TPanelBevel value) {
    FBevelOuter = value;
    update();
}

void TPageControles::setBevelWidth(int value) {
    // The bevel width is kept at 1 or more, whereas setBorderWidth allows 0.
    FBevelWidth = qMax(1, value);
    update();
}
