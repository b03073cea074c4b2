/*
 * Shows the `MsgMms` message templates as fixed-size panels in a wrapping icon-mode list, drawn by
 * `PanelDelegate`. Each item keeps its table id under `kIdRole` so a delete can name the row.
 * `reload` rebuilds every item from the table; double clicking emits `templateChosen` with the
 * panel's text, and the context menu deletes the current template after confirmation.
 */
#include "messaging/mms/TemplatesPanel.h"

#include "core/MessagePort.h"
#include "data/MessagingTables.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace messaging::mms {

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

// A panel: yellow when selected, around the template's text on its light blue ground.
class PanelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        // A 1-pixel inset leaves a gap between neighbouring panels; the text area sits 5 pixels
        // further in.
        const QRect panel = option.rect.adjusted(1, 1, -1, -1);
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(panel, selected ? QColor(255, 255, 128) : option.palette.color(QPalette::Window));
        painter->setPen(QColor(160, 170, 190));
        painter->drawRect(panel.adjusted(0, 0, -1, -1));
        const QRect memo = panel.adjusted(5, 5, -5, -5);
        painter->fillRect(memo, QColor(238, 247, 255));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawText(memo.adjusted(2, 2, -2, -2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    // Every panel has the same size, matching `setUniformItemSizes` and the grid size, so the
    // layout never measures the text.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {TemplatesPanel::kPanelWidth, TemplatesPanel::kPanelHeight};
    }
};

} // namespace

TemplatesPanel::TemplatesPanel(data::Database& db, QWidget* parent)
    : QListWidget(parent)
    , db_(db) {
    setObjectName(QStringLiteral("DBCtrlGrid2"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setGridSize(QSize(kPanelWidth, kPanelHeight));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new PanelDelegate(this));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("선택 후 더블 클릭하면 액정 란으로 복사"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Width fits four panels plus the always-shown scroll bar, both frame edges and 2 pixels, and
    // height fits two panels, so wrapping gives four columns and the rest scrolls.
    setFixedSize(4 * kPanelWidth + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 2,
                 2 * kPanelHeight + 2 * frameWidth() + 2);

    PopupMenu2 = new QMenu(this);
    MenuItem1 = PopupMenu2->addAction(QStringLiteral("메시지 삭제"));
    connect(MenuItem1, &QAction::triggered, this, &TemplatesPanel::MenuItem1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(viewport()->mapToGlobal(at)); });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { DBMemo2DblClick(row(item)); });
}

void TemplatesPanel::reload() {
    // Clearing first means a failed read leaves the panel empty.
    clear();
    const data::Outcome<QList<data::TemplateRow>> read = data::MsgMmsTable::list(db_);
    if (!read.ok()) {
        if (!read.result.message.isEmpty()) core::showMessage(this, read.result.message, core::Icon::Critical);
        return;
    }
    for (const data::TemplateRow& row : read.value) {
        auto* item = new QListWidgetItem(row.memo, this);
        item->setData(kIdRole, row.id);
        item->setToolTip(QStringLiteral("더블 클릭하면 액정 란으로 복사"));
    }
    if (count() > 0) {
        // The last item is made current and scrolled into view.
        setCurrentRow(count() - 1);
        scrollToItem(item(count() - 1));
    }
}

bool TemplatesPanel::append(const QString& memo) {
    const data::Outcome<qint64> saved = data::MsgMmsTable::append(db_, memo);
    if (!saved.ok()) {
        // Nothing half-made is left behind; another copy holding the table is worth saying.
        if (saved.status() == data::Status::InUseElsewhere)
            core::showMessage(this, saved.result.message, core::Icon::Critical);
        return false;
    }
    // A full rebuild brings in the new template together with its stored id.
    reload();
    return true;
}

QString TemplatesPanel::memoAt(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

void TemplatesPanel::DBMemo2DblClick(int row) {
    // A row outside the list, such as -1 from `row()`, is ignored.
    if (row >= 0 && row < count()) emit templateChosen(memoAt(row));
}

void TemplatesPanel::MenuItem1Click() {
    QListWidgetItem* current = currentItem();
    if (!current) return;
    if (core::showMessage(this, QStringLiteral("정말 삭제하시겠습니까?"), core::Icon::Warning,
                          core::Buttons::OkCancel) != core::Answer::Ok)
        return;
    const int at = row(current);
    const data::Result removed = data::MsgMmsTable::remove(db_, current->data(kIdRole).toLongLong());
    // The in-use message is shown before the ok check; any other failure leaves the item in place
    // without a message.
    if (removed.status == data::Status::InUseElsewhere)
        core::showMessage(this, removed.message, core::Icon::Critical);
    if (!removed.ok()) return;
    // The item is taken out directly instead of reloading, and the current row stays at the same
    // position or moves to the new last one: deleting row 5 of 6 leaves row 4 current.
    delete takeItem(at);
    if (count() > 0) setCurrentRow(std::min(at, count() - 1));
}

} // namespace messaging::mms
