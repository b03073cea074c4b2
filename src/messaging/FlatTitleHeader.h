#pragma once

#include <QHeaderView>

namespace messaging {

// Column titles of the messaging grids, painted flat in the colour the model gives each title (as
// Qt::BackgroundRole), so the colour on screen is exactly that one; styles would shade it.
class FlatTitleHeader : public QHeaderView {
public:
    explicit FlatTitleHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
};

} // namespace messaging
