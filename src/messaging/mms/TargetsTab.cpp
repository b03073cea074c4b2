/*
 * Builds the targets tab around a `TargetModel` shown in `DBGrid1`. The buttons select rows by a
 * test on each target through `selectWhere`, clear that selection, delete the selected range in
 * one database write, or reset every sent mark; the delete and the reset end in `reload` so the
 * grid matches `Member2` again. A navigator row moves the grid's current row without touching the
 * selection, and `bookmark_` keeps one remembered position. Database failures surface through
 * `report`, while closing and usage text are left to the owner through signals.
 */
#include "messaging/mms/TargetsTab.h"

#include "messaging/FlatTitleHeader.h"

#include "messaging/mms/HintedButton.h"
#include "messaging/mms/SendRules.h"
#include "messaging/mms/TargetModel.h"

#include "core/MessagePort.h"
#include "data/MessagingTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace messaging::mms {

namespace {

// Shared by the range delete and the selection cancel, which both refuse to act when no row is
// selected.
const QString kNothingSelected = QStringLiteral("앗! 개별/범위선택된 자료가 없습니다!");

} // namespace

TargetsTab::TargetsTab(data::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db)
    , model_(new TargetModel(db, this)) {
    Total = new QLabel(QStringLiteral("총자료수: 0"), this);
    Total->setObjectName(QStringLiteral("Total"));
    Progress2 = new QProgressBar(this);
    Progress2->setObjectName(QStringLiteral("Progress2"));
    Progress2->setTextVisible(false);
    Progress2->setMaximumWidth(260);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels of padding.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->setHorizontalHeader(new FlatTitleHeader(DBGrid1)); // titles in exactly the model's colour

    Button21 = hintedButton(QStringLiteral("번호점검"), QStringLiteral("휴대폰번호 점검"), this);
    Button22 = hintedButton(QStringLiteral("완료선택"), QStringLiteral("발송완료 자료 선택"), this);
    Button23 = hintedButton(QStringLiteral("범위삭제"), QStringLiteral("선택된 자료 삭제"), this);
    Button24 = hintedButton(QStringLiteral("선택취소"), QStringLiteral("선택된 표시 없애기"), this);
    Button25 = hintedButton(QStringLiteral("첵크제거"), QStringLiteral("발송완료 자료 첵크 제거"), this);
    Button26 = hintedButton(QStringLiteral("설명서"), QStringLiteral("이곳 란 설명서"), this);
    Button27 = hintedButton(QStringLiteral("화면닫기"), QStringLiteral("화면 닫기"), this);
    connect(Button21, &QPushButton::clicked, this, &TargetsTab::Button21Click);
    connect(Button22, &QPushButton::clicked, this, &TargetsTab::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &TargetsTab::Button23Click);
    connect(Button24, &QPushButton::clicked, this, &TargetsTab::Button24Click);
    connect(Button25, &QPushButton::clicked, this, &TargetsTab::Button25Click);
    connect(Button26, &QPushButton::clicked, this, [this] { emit usageTextRequested(4); });
    connect(Button27, &QPushButton::clicked, this, &TargetsTab::closeRequested);

    auto* top = new QHBoxLayout;
    top->addWidget(Total);
    top->addStretch();
    top->addWidget(Progress2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button21, Button22, Button23, Button24, Button25, Button26, Button27})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(buildNavigator());
    layout->addLayout(buttons);
}

QWidget* TargetsTab::buildNavigator() {
    Navigator1 = new QWidget(this);
    Navigator1->setObjectName(QStringLiteral("Navigator1"));
    auto* row = new QHBoxLayout(Navigator1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Clamps the requested row into the table: with 25 rows, go(-7) lands on row 0 and go(30) on
    // row 24; an empty table does nothing.
    auto go = [this](int row) {
        const int rows = model_->rowCount();
        if (rows == 0) return;
        const QModelIndex to = model_->index(std::clamp(row, 0, rows - 1), TargetModel::Name);
        // Moving the current row keeps the selection, as the multiple-selection grid does.
        DBGrid1->selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
        DBGrid1->scrollTo(to);
    };
    // Without a current row the walk starts from row 0, so "10 back" stays on row 0 and "next"
    // goes to row 1.
    auto current = [this] { return DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0; };
    const struct {
        const char* text;
        const char* hint;
        std::function<void()> act;
    } steps[] = {
        {"|◀", "처음", [=, this] { go(0); }},
        {"◀◀", "10 개 이전", [=, this] { go(current() - 10); }},
        {"◀", "이전", [=, this] { go(current() - 1); }},
        {"▶", "다음", [=, this] { go(current() + 1); }},
        {"▶▶", "10 개 다음", [=, this] { go(current() + 10); }},
        {"▶|", "맨끝", [=, this] { go(model_->rowCount() - 1); }},
        {"♥", "현위치 기억", [=, this] { bookmark_ = current(); }},
        {"♡", "기억된 위치로",
         [=, this] {
             // `bookmark_` starts at -1, so this does nothing until a position is stored; a stored
             // row past the end of a shrunken table is clamped by `go`.
             if (bookmark_ >= 0) go(bookmark_);
         }},
    };
    for (const auto& step : steps) {
        auto* b = new QToolButton(Navigator1);
        b->setText(QString::fromUtf8(step.text));
        b->setToolTip(QString::fromUtf8(step.hint));
        b->setMinimumWidth(34);
        // The lambdas capture `go` and `current` by value, and those hold only `this`, so the
        // connections stay valid after this function returns.
        connect(b, &QToolButton::clicked, this, step.act);
        row->addWidget(b);
    }
    row->addStretch();
    return Navigator1;
}

void TargetsTab::setUpGrid() {
    // Reload comes before clearing, so the cleared selection applies to the fresh rows.
    reload();
    DBGrid1->clearSelection();
    // Widths follow the font: with an average character width of 7, name and number get 148 pixels
    // and the sent column 78.
    const int unit = DBGrid1->fontMetrics().averageCharWidth();
    DBGrid1->setColumnWidth(TargetModel::Name, 20 * unit + 8);
    DBGrid1->setColumnWidth(TargetModel::Hp, 20 * unit + 8);
    DBGrid1->setColumnWidth(TargetModel::BsCheck, 10 * unit + 8);
}

void TargetsTab::reload() {
    // The model reset drops the current index, so the row is taken first (-1 when none) and put
    // back only if that row still exists.
    const int row = DBGrid1->currentIndex().row();
    report(model_->reload());
    if (row >= 0 && row < model_->rowCount())
        DBGrid1->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

QList<int> TargetsTab::selectedRows() const {
    QList<int> rows;
    // `selectedRows` gives one index per fully selected row in the order of selection; sorting
    // gives grid order.
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

template <typename Pick> void TargetsTab::selectWhere(Pick pick) {
    DBGrid1->clearSelection();
    const QList<data::TargetRow>& rows = model_->rows();
    // The maximum is at least 1 so an empty table still has a valid range; values run r+2 capped
    // at the row count, e.g. with 5 rows: 2, 3, 4, 5, 5.
    Progress2->setMaximum(std::max<int>(1, rows.size()));
    QItemSelection selection;
    for (int r = 0; r < rows.size(); ++r) {
        if (pick(rows[r]))
            selection.select(model_->index(r, 0), model_->index(r, TargetModel::ColumnCount - 1));
        Progress2->setValue(std::min<int>(r + 2, rows.size()));
    }
    // The selection is applied once after the walk, adding to the cleared grid.
    DBGrid1->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TargetsTab::Button21Click() {
    // Any number not starting with "01" is picked, an empty one included.
    selectWhere([](const data::TargetRow& row) { return !row.hp.startsWith(QLatin1String("01")); });
}

void TargetsTab::Button22Click() {
    selectWhere([](const data::TargetRow& row) { return row.bsCheck == QLatin1String("True"); });
}

void TargetsTab::Button23Click() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        core::showMessage(this, kNothingSelected);
        return;
    }
    if (core::showMessage(this, QStringLiteral("정말 삭제하시겠습니까?"), core::Icon::Information,
                          core::Buttons::YesNo) == core::Answer::Yes) {
        // The maximum matches `setValue(i)`, whose last value is size-1: 3 rows give values 0, 1,
        // 2 over a maximum of 2.
        Progress2->setMaximum(std::max<int>(1, rows.size() - 1));
        QList<qint64> masts;
        // Grid positions are turned into `mast` keys before any removal, since the rows are
        // addressed by key in the table.
        for (int r : rows)
            masts << model_->rows()[r].mast;
        // One edit for the whole range: a refusal half way leaves every row in place.
        report(db_.write(data::Table::Member2, [&]() -> data::Result {
            for (int i = 0; i < masts.size(); ++i) {
                if (data::Result removed = data::Member2Table::remove(db_, masts[i]); !removed.ok())
                    return removed;
                Progress2->setValue(i);
            }
            return data::Result::success();
        }));
        DBGrid1->clearSelection();
    }
    // Runs whether the answer was Yes or No; the total comes from the table count, or the grid's
    // row count when counting fails.
    reload();
    const data::Outcome<int> count = data::Member2Table::count(db_);
    Total->setText(QStringLiteral("총자료수: %1 ").arg(count.ok() ? count.value : model_->rowCount()));
}

void TargetsTab::Button24Click() {
    if (selectedRows().isEmpty()) {
        core::showMessage(this, kNothingSelected);
        return;
    }
    // The progress bar is reset with the selection, as the other walks leave it filled.
    DBGrid1->clearSelection();
    Progress2->setValue(0);
}

void TargetsTab::Button25Click() {
    if (core::showMessage(this, QStringLiteral("발송완료 칼럼의 첵크 표시를 모두 없애시겠습니까?"),
                          core::Icon::Information, core::Buttons::YesNo) != core::Answer::Yes)
        return;
    // Each mark is stored separately rather than in one write, so a failure stops the walk with
    // the earlier rows already cleared, and `reload` shows that partial state.
    const QList<data::TargetRow> rows = model_->rows();
    Progress2->setMaximum(std::max<int>(1, rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const data::Result stored =
            data::Member2Table::setBsCheck(db_, rows[r].mast, QStringLiteral("False"));
        if (!stored.ok()) {
            report(stored);
            break;
        }
        Progress2->setValue(std::min<int>(r + 2, rows.size()));
    }
    reload();
}

void TargetsTab::report(const data::Result& result) {
    // Failures with an empty message stay silent.
    if (!result.ok() && !result.message.isEmpty())
        core::showMessage(this, result.message, core::Icon::Critical);
}

} // namespace messaging::mms
