/*
 * Drives a view's current row from six tool buttons and keeps their enabled state in step with the
 * model and the current index. The constructor creates the buttons in Button order, so each
 * button's slot in buttons_ matches its Button value. Clicks go through click(), while row
 * insertion, removal, a model reset and a current-index change all re-run updateEnabled.
 */
#include "output/RecordNavigator.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QToolButton>

namespace output {

RecordNavigator::RecordNavigator(QAbstractItemView* view, QWidget* parent)
    : QWidget(parent)
    , view_(view) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static const struct {
        const char* glyph;
        const char* hint;
    } specs[6] = {{"|◀", "처음"}, {"◀◀", "10 개 이전"}, {"◀", "이전"},
                  {"▶", "다음"},  {"▶▶", "10 개 다음"}, {"▶|", "맨끝"}};
    // The loop index is also the Button value passed to click(), so specs must stay in First to
    // Last order.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(specs[i].glyph));
        b->setToolTip(QString::fromUtf8(specs[i].hint));
        // NoFocus keeps keyboard focus on the grid when a button is pressed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(b);
        buttons_[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
    }
    QAbstractItemModel* model = view_->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &RecordNavigator::updateEnabled);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordNavigator::updateEnabled);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecordNavigator::updateEnabled);
    updateEnabled();
}

void RecordNavigator::click(Button which) {
    const int rows = view_->model()->rowCount();
    if (rows == 0) return;
    // With no current index, row() is -1, so moves count from row 0.
    const int current = std::max(0, view_->currentIndex().row());
    int target = current;
    switch (which) {
    case First:
        target = 0;
        break;
    case TenBack:
        target = current - 10;
        break;
    case Back:
        target = current - 1;
        break;
    case Next:
        target = current + 1;
        break;
    case TenOn:
        target = current + 10;
        break;
    case Last:
        target = rows - 1;
        break;
    }
    // Clamping keeps the ten-row steps inside the model: with 25 rows and current row 20, TenOn
    // gives 30, which is clamped to 24.
    target = std::clamp(target, 0, rows - 1);
    const QModelIndex index = view_->model()->index(target, 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

void RecordNavigator::updateEnabled() {
    const int rows = view_->model()->rowCount();
    // Without a current index the first row is assumed, so only the forward buttons are enabled,
    // and only when there is more than one row.
    const int current = view_->currentIndex().isValid() ? view_->currentIndex().row() : 0;
    // An empty model counts as both first and last, so all six buttons are disabled.
    const bool atFirst = rows == 0 || current == 0;
    const bool atLast = rows == 0 || current >= rows - 1;
    buttons_[First]->setEnabled(!atFirst);
    buttons_[TenBack]->setEnabled(!atFirst);
    buttons_[Back]->setEnabled(!atFirst);
    buttons_[Next]->setEnabled(!atLast);
    buttons_[TenOn]->setEnabled(!atLast);
    buttons_[Last]->setEnabled(!atLast);
}

} // namespace output
