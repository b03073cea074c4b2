#pragma once

// The tab strip of TCustomPageControles: lays its tabs out in rows itself (QTabBar knows one row only),
// paints every tab in its page's colours and sends every user request to change the page through the
// owner's veto.

#include "controls/TabLayout.h"

#include <QTabBar>

class TCustomPageControles;

class ColouredTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit ColouredTabBar(TCustomPageControles* owner);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Layout at the bar's present size.
    controls::TabStripLayout currentLayout() const;
    // Tab under a point of the bar, -1 for none.
    int tabAtPoint(QPoint pos) const;
    // Rectangle of tab `index` as painted (the active tab includes its lift).
    QRect paintedTabRect(int index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void tabLayoutChange() override;

private:
    controls::TabSide side() const;
    bool vertical() const;
    int rowThickness() const;
    // Size of the picture beside each caption: the owner's image list, else the tabs' own icons.
    QSize labelImageSize() const;
    QList<int> tabExtents() const;
    controls::TabStripLayout layoutFor(int available) const;
    void paintTab(QPainter& painter, int index, const QRect& base, bool active);
    void paintTabLabel(QPainter& painter, int index, const QRect& base, bool active);
    void paintBaseLine(QPainter& painter, const controls::TabStripLayout& layout);

    TCustomPageControles* FOwner;
};
