#pragma once

#include <QWidget>

class QAbstractItemView;
class QToolButton;

namespace output {

// The record navigator under a grid: first, ten back, back, next, ten on, last.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QAbstractItemView* view, QWidget* parent = nullptr);

    enum Button { First, TenBack, Back, Next, TenOn, Last };
    QToolButton* button(Button which) const { return buttons_[which]; }
    // Moves the grid's current row as the button does.
    void click(Button which);

private:
    void updateEnabled();

    QAbstractItemView* view_;
    QToolButton* buttons_[6];
};

} // namespace output
