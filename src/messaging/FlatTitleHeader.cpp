/*
 * Paints each horizontal header section without the style: a flat fill in the model's background,
 * a frame in the palette's mid colour, and the centred, word-wrapped title.
 */
#include "messaging/FlatTitleHeader.h"

#include <QPainter>

namespace messaging {

FlatTitleHeader::FlatTitleHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {}

void FlatTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    if (!rect.isValid() || !model()) return;
    const QVariant background = model()->headerData(logical, orientation(), Qt::BackgroundRole);
    // The background may arrive as a QColor or a QBrush; anything else yields an empty brush, and
    // the palette's button colour fills instead.
    const QBrush brush = background.typeId() == QMetaType::QColor ? QBrush(background.value<QColor>())
                                                                  : background.value<QBrush>();
    painter->save();
    painter->fillRect(rect, brush.style() == Qt::NoBrush ? palette().button() : brush);
    painter->setPen(palette().color(QPalette::Mid));
    // Shrunk by one pixel so the right and bottom edges fall inside the section.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap,
                      model()->headerData(logical, orientation(), Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace messaging
