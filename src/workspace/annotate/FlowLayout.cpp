/*
 * Wrapping layout: arrange() walks the items in order, gives each its size hint and starts a new
 * row when the next item would cross the right edge. setGeometry() calls it to place the items,
 * heightForWidth() only to measure. The layout owns its items and deletes them on destruction.
 */
#include "workspace/annotate/FlowLayout.h"

#include <QWidget>

namespace workspace::annotate {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , gap_(spacing) {}

FlowLayout::~FlowLayout() {
    // takeAt() returns null past the end, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row when there is room for it.
    int width = 0, height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width() + gap_;
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // The x > area.x() test keeps the first item of a row in place even when it is wider than
        // the area, so a wide item never produces an empty row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap_;
            rowHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y + 0), size));
        x += size.width() + gap_;
        rowHeight = qMax(rowHeight, size.height());
    }
    // Height from the top of rect. Example: margins 0, gap 2, two rows 20 high: y = 22, giving 42.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

} // namespace workspace::annotate
