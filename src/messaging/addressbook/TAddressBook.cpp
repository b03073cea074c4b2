/*
 * Provides the address book tab: a grid over Member with a navigator, a count label and ten
 * buttons. The tab switches between a selection mode, used for deleting and sending, and a
 * data-entry mode, where cells are edited in place. The model and the database connection exist
 * only while the tab is active, and PageControlMChange opens and releases them. Edits gather in
 * the model and reach the table through postPending, which wraps submitAll between beginEdit and
 * post and keeps typed rows in the grid when storing fails. Table work goes through
 * AddressBookData; progress, the MMS window and the usage text go through the hooks.
 */
#include "messaging/addressbook/TAddressBook.h"

#include "core/MessagePort.h"
#include "core/WaitCursor.h"
#include "messaging/FlatTitleHeader.h"
#include "messaging/KeepToCodePage949.h"
#include "messaging/addressbook/TFindDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace messaging::addressbook {

namespace {

const QString kNothingSelected = QStringLiteral("앗! 선택된 자료가 없습니다!");
const QString kNotSelectionMode =
    QStringLiteral("앗! 자료 선택상태가 아닙니다!\n\r \n\r먼저 [자료선택] 버튼을 누르십시오.");

// The cell editors LpName, LpHp, LpBigo1 and LpBigo2: yellow with blue text; opening one puts
// `Member` into edit state, and Enter moves on to the next cell.
class CellEditors : public QStyledItemDelegate {
public:
    explicit CellEditors(TAddressBook* book)
        : QStyledItemDelegate(book)
        , book_(book) {}

    // No editor opens unless Member can enter edit state; a refusal has already been reported by
    // LpNameEnter. The Lp object name is how openEditor later finds the live editor, and the
    // column is clamped into the six names.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!book_->LpNameEnter()) return nullptr;
        auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!edit) return nullptr;
        static const char* const names[] = {"", "LpName", "LpHp", "LpBigo1", "LpBigo2", ""};
        edit->setObjectName(QString::fromLatin1(names[std::clamp(index.column(), 0, 5)]));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,255,128); color: blue; }"));
        KeepToCodePage949(edit);
        return edit;
    }

protected:
    // Enter moves on to the next cell; leaving the cell stores what was typed.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Queued, so the move runs after the editor has finished with the key. Returning
                // true keeps Enter from its default handling in the editor.
                QMetaObject::invokeMethod(book_, &TAddressBook::moveToNextCell, Qt::QueuedConnection);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TAddressBook* book_;
};

} // namespace

TAddressBook::TAddressBook(data::Database& db, AddressBookHooks hooks, QWidget* parent)
    : QWidget(parent)
    , db_(db)
    , data_(db)
    , hooks_(std::move(hooks)) {
    buildLayout();
}

// The grid lets go of the model before the model is deleted, so the view never holds a deleted
// model.
TAddressBook::~TAddressBook() {
    // The database may already be gone at this point; only the grid lets go of its rows.
    DBGrid1->setModel(nullptr);
    delete model_;
}

void TAddressBook::buildLayout() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeader(new FlatTitleHeader(DBGrid1));
    DBGrid1->setItemDelegate(new CellEditors(this));
    // With this filter, eventFilter sees Insert, Ctrl+Delete, Enter, Down and typing before the
    // view handles them.
    DBGrid1->installEventFilter(this);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setMinimumHeight(2 * DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setDefaultSectionSize(qRound(DBGrid1->fontMetrics().height() * 1.08) + 6);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TAddressBook::DBGrid1TitleButtonClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    column->addWidget(DBGrid1, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 0, 2, 2);
    bar->setSpacing(3);
    static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Navigator1_%1").arg(i));
        b->setText(QString::fromUtf8(glyphs[i]));
        b->setFocusPolicy(Qt::NoFocus);
        // Button i means first, previous, next or last. For example, previous on row 0 clamps to
        // 0. In data entry the current cell moves and keeps its column, at least Name; in
        // selection mode the target row becomes the only selection.
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (!model_ || model_->rowCount() == 0) return;
            const int last = model_->rowCount() - 1;
            const int now = std::max(0, DBGrid1->currentIndex().row());
            const int target = std::clamp(i == 0 ? 0 : i == 1 ? now - 1 : i == 2 ? now + 1 : last, 0, last);
            if (dataEntry_)
                DBGrid1->setCurrentIndex(
                    model_->index(target, std::max(1, DBGrid1->currentIndex().column())));
            else
                selectOnly(target);
        });
        bar->addWidget(b);
    }
    Total1 = new QLabel(this);
    Total1->setObjectName(QStringLiteral("Total1"));
    Total1->setMinimumWidth(110);
    bar->addWidget(Total1);
    // Each entry pairs a member pointer with name, caption, hint and slot, and the loop fills
    // Button11 to Button20 through those pointers.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        void (TAddressBook::*click)();
    } specs[] = {
        {&Button11, "Button11", "자료입력", "자료입력 모드로", &TAddressBook::Button11Click},
        {&Button12, "Button12", "자료선택", "자료선택 모드로", &TAddressBook::Button12Click},
        {&Button13, "Button13", "자료저장", "모든 자료 저장", &TAddressBook::Button13Click},
        {&Button14, "Button14", "자료삭제", "선택된 자료 삭제", &TAddressBook::Button14Click},
        {&Button15, "Button15", "직전발송", "자료를 선택하지 않고 직전 자료 메세지 발송",
         &TAddressBook::Button15Click},
        {&Button16, "Button16", "선택발송", "선택된 자료 메세지 발송", &TAddressBook::Button16Click},
        {&Button17, "Button17", "전체발송", "전체 자료 메세지 발송", &TAddressBook::Button17Click},
        {&Button18, "Button18", "자료검색", "자료의 검색", &TAddressBook::Button18Click},
        {&Button19, "Button19", "자료정렬", "자료를 입력순으로 정렬", &TAddressBook::Button19Click},
        {&Button20, "Button20", "설명서", "프로그램 사용설명서", &TAddressBook::Button20Click},
    };
    for (const auto& spec : specs) {
        auto* b = new QPushButton(QString::fromUtf8(spec.caption), this);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setToolTip(QString::fromUtf8(spec.hint));
        b->setStatusTip(QString::fromUtf8(spec.hint));
        connect(b, &QPushButton::clicked, this, spec.click);
        *spec.button = b;
        bar->addWidget(b);
    }
    bar->addStretch(1);
    column->addLayout(bar);
    // The tab never decides how small the main window may be; a narrow window clips the bar.
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// Called on each tab change; addressTabActive is true when the address tab is the one now shown.
void TAddressBook::PageControlMChange(bool addressTabActive) {
    if (model_ && addressTabActive) {
        // Back on a tab whose rows could not be stored when it was left: they are still in the grid.
        setTotal();
        return;
    }
    if (model_) {
        // Rows that cannot be stored now (another copy holds the tables, a value is refused) stay in
        // the grid with the tables open, to be saved once the tab is entered again.
        if (!postPending() && model_->isDirty()) return;
        // The model is released before the connection it reads through is closed.
        DBGrid1->setModel(nullptr);
        delete model_;
        model_ = nullptr;
        db_.close();
    }
    if (!addressTabActive) return;
    const data::Result opened = db_.open();
    if (!opened.ok()) {
        core::showMessage(this, opened.message, core::Icon::Critical);
        return;
    }
    // A fresh model is built each time the tab opens. It keeps the last chosen order, hides Id and
    // Mast, and gives the four text columns equal widths of about 20 average characters.
    model_ = new MemberModel(this, db_.connection());
    model_->setTable(QStringLiteral("Member"));
    model_->orderBy(order_);
    DBGrid1->setModel(model_);
    DBGrid1->setColumnHidden(MemberModel::Id, true);
    DBGrid1->setColumnHidden(MemberModel::Mast, true);
    const int width = 20 * DBGrid1->fontMetrics().averageCharWidth() + 8;
    for (int c = MemberModel::Name; c <= MemberModel::Bigo2; ++c)
        DBGrid1->setColumnWidth(c, width);
    // The store is deferred with a zero timer so it runs after the view has finished moving, and
    // it is skipped while a cell editor is open. After posting, the rows can be renumbered, so the
    // cursor goes back to the row found by its Id.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                // Leaving a changed row stores it, as moving off a record does.
                if (!model_ || !model_->isDirty() || now.row() < 0) return;
                const qint64 id = model_->data(model_->index(now.row(), MemberModel::Id)).toLongLong();
                const int col = std::max(int(MemberModel::Name), now.column());
                QTimer::singleShot(0, this, [this, id, col] {
                    if (!model_ || !model_->isDirty() || openEditor()) return;
                    if (postPending() && id > 0) DBGrid1->setCurrentIndex(model_->index(rowOfId(id), col));
                });
            });
    // Every opening starts in selection mode with the current or first row selected.
    Button12Click();
    setTotal();
}

void TAddressBook::setSelectionOptions() {
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TAddressBook::setDataEntryOptions() {
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
}

void TAddressBook::clearSelection() {
    if (DBGrid1->selectionModel()) DBGrid1->selectionModel()->clearSelection();
}

// Selecting through the Name column with the Rows flag selects the whole row and makes it current.
// Row numbers out of range are ignored.
void TAddressBook::selectOnly(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row, MemberModel::Name);
    DBGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    DBGrid1->scrollTo(index);
}

// Only fully selected rows are returned. They are sorted ascending, so walks over them follow grid
// order.
QList<int> TAddressBook::selectedRows() const {
    QList<int> rows;
    if (!model_) return rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Finds the open cell editor by its visibility and its Lp name prefix; returns null when none is
// open.
QLineEdit* TAddressBook::openEditor() const {
    for (auto* edit : DBGrid1->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->objectName().startsWith(QLatin1String("Lp"))) return edit;
    return nullptr;
}

// A linear search that returns -1 when no row has the id. It is used after reorderings that
// renumber rows.
int TAddressBook::rowOfId(qint64 id) const {
    for (int r = 0; model_ && r < model_->rowCount(); ++r)
        if (model_->data(model_->index(r, MemberModel::Id)).toLongLong() == id) return r;
    return -1;
}

data::MemberRow TAddressBook::rowAt(int row) const {
    auto value = [&](int column) { return model_->data(model_->index(row, column)); };
    return data::MemberRow{value(MemberModel::Id).toLongLong(),  value(MemberModel::Name).toString(),
                           value(MemberModel::Hp).toString(),    value(MemberModel::Bigo1).toString(),
                           value(MemberModel::Bigo2).toString(), value(MemberModel::Mast).toInt()};
}

// Shows the count held by the table, not the grid's row count, so rows that are not yet stored are
// not counted.
void TAddressBook::setTotal() {
    const data::Outcome<int> count = data::MemberTable::count(db_);
    Total1->setText(QStringLiteral("총자료수: ") + QString::number(count.value));
}

// Only three statuses are shown. InUseElsewhere gets a critical box, and TooLong or Damaged an
// informational one; other failures stay silent here.
void TAddressBook::report(const data::Result& result) {
    if (result.ok()) return;
    if (result.status == data::Status::InUseElsewhere)
        core::showMessage(this, result.message, core::Icon::Critical);
    else if (result.status == data::Status::TooLong || result.status == data::Status::Damaged)
        core::showMessage(this, result.message, core::Icon::Information);
}

bool TAddressBook::storePendingRows() {
    if (!model_ || !model_->isDirty()) return true;
    return postPending();
}

// Drops the model's pending edits and ends any edit begun on the database.
void TAddressBook::discardPendingRows() {
    if (!model_) return;
    model_->revertAll();
    db_.cancel();
}

// The open editor is committed first so text in the current cell is included, then beginEdit,
// submitAll and post run in that order. post also runs when nothing is dirty, ending an edit begun
// by LpNameEnter.
bool TAddressBook::postPending() {
    if (!model_) return false;
    if (model_->isDirty()) {
        if (QLineEdit* editor = openEditor()) emit DBGrid1->itemDelegate()->commitData(editor);
        if (const data::Result begun = db_.beginEdit(data::Table::Member); !begun.ok()) {
            report(begun);
            return false;
        }
        if (!model_->submitAll()) {
            // What was typed stays in the grid so that it can be corrected and saved again.
            const data::Result failed = db_.errorResult(model_->lastError(), data::Table::Member);
            db_.cancel();
            report(failed);
            return false;
        }
    }
    const data::Result posted = db_.post();
    report(posted);
    if (posted.ok()) setTotal(); // the count follows the rows as they are stored
    return posted.ok();
}

// Called before an editor opens and before a row is inserted or deleted. When Member cannot enter
// edit state, for example because another copy holds it, the reason is reported and false is
// returned.
bool TAddressBook::LpNameEnter() {
    const data::Result begun = db_.beginEdit(data::Table::Member);
    report(begun);
    return begun.ok();
}

// Blanks the four text columns of the new row and stores the next counter value in Mast. For
// example, a counter of 12 gives Mast 13, and 13 is stored as the counter at once, although the
// row itself is still pending.
bool TAddressBook::TbHpNewRecord(int row) {
    const data::Outcome<int> number = data_.numberNewRow();
    if (!number.ok()) {
        report(number.result);
        return false;
    }
    for (int c = MemberModel::Name; c <= MemberModel::Bigo2; ++c)
        model_->setData(model_->index(row, c), QString(""));
    model_->setData(model_->index(row, MemberModel::Mast), number.value);
    return true;
}

bool TAddressBook::isBlankRow(int row) const {
    for (int c = MemberModel::Name; c <= MemberModel::Bigo2; ++c)
        if (!model_->data(model_->index(row, c)).toString().isEmpty()) return false;
    return true;
}

// Appends at the end of the grid. If numbering fails, revertRow takes the inserted row out again.
bool TAddressBook::insertRow() {
    if (!model_ || !dataEntry_ || !LpNameEnter()) return false;
    const int row = model_->rowCount();
    if (!model_->insertRow(row)) return false;
    if (!TbHpNewRecord(row)) {
        model_->revertRow(row);
        return false;
    }
    DBGrid1->setCurrentIndex(model_->index(row, MemberModel::Name));
    return true;
}

// After a Yes, the row leaves the model and is posted at once rather than waiting for a save.
void TAddressBook::deleteCurrentRow() {
    const int row = DBGrid1->currentIndex().row();
    if (!model_ || row < 0) return;
    if (core::showMessage(this, QStringLiteral("이 자료를 삭제하시겠습니까?"), core::Icon::Question,
                          core::Buttons::YesNo) != core::Answer::Yes)
        return;
    if (!LpNameEnter()) return;
    model_->removeRow(row);
    postPending();
}

// Moves across Name, Hp, Bigo1 and Bigo2, then to Name on the next row. On the last cell of the
// last row nothing moves.
void TAddressBook::moveToNextCell() {
    const QModelIndex now = DBGrid1->currentIndex();
    if (!model_ || !now.isValid()) return;
    if (now.column() < MemberModel::Bigo2)
        DBGrid1->setCurrentIndex(model_->index(now.row(), now.column() + 1));
    else if (now.row() + 1 < model_->rowCount())
        DBGrid1->setCurrentIndex(model_->index(now.row() + 1, MemberModel::Name));
}

bool TAddressBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && dataEntry_ && model_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert) {
            insertRow();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
            deleteCurrentRow();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            moveToNextCell();
            return true;
        }
        // As in a table grid: Down on the last row appends a row (unless that row is still an empty
        // new one), and typing into an empty grid starts its first row, the key going into its cell.
        const int rows = model_->rowCount();
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && rows > 0 &&
            DBGrid1->currentIndex().row() == rows - 1 && !isBlankRow(rows - 1)) {
            insertRow();
            return true;
        }
        if (rows == 0 && !key->text().isEmpty() && key->text().at(0).isPrint() && insertRow()) {
            // The new row's cell editor opened as the row became current: the key goes into it.
            QLineEdit* editor = openEditor();
            if (!editor) return false;
            // A copy is sent because the original key is consumed by returning true.
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(editor, &typed);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Pending edits are posted first, because the model's select() during reordering discards edits
// that were not submitted.
void TAddressBook::orderBy(MemberModel::Column column) {
    if (!model_) return;
    postPending();
    order_ = column;
    model_->orderBy(column);
}

// Refused once the book holds more than kDataEntryRowLimit rows. Rows are ordered by Mast, input
// order, and the last row becomes current without being selected.
void TAddressBook::Button11Click() {
    if (!model_) return;
    if (model_->rowCount() > kDataEntryRowLimit) {
        core::showMessage(this, QStringLiteral("자료입력 수의 제한이 있습니다..!"), core::Icon::None);
        return;
    }
    dataEntry_ = true;
    orderBy(MemberModel::Mast);
    setDataEntryOptions();
    clearSelection();
    DBGrid1->setFocus();
    DBGrid1->viewport()->update();
    if (model_->rowCount() > 0) {
        const QModelIndex last = model_->index(model_->rowCount() - 1, MemberModel::Name);
        DBGrid1->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        DBGrid1->scrollTo(last);
    }
}

// Enters data entry as Button11 does, but without the row limit and without reordering.
void TAddressBook::DBGrid1DblClick() {
    if (!model_ || dataEntry_) return;
    dataEntry_ = true;
    setDataEntryOptions();
    clearSelection();
    DBGrid1->setFocus();
    DBGrid1->viewport()->update();
}

// Leaving data entry posts the edits. The current row, or row 0, is then selected on its own.
void TAddressBook::Button12Click() {
    if (!model_) return;
    if (dataEntry_) postPending();
    dataEntry_ = false;
    setSelectionOptions();
    clearSelection();
    selectOnly(std::max(0, DBGrid1->currentIndex().row()));
}

void TAddressBook::Button13Click() {
    postPending();
}

// Only the four visible text columns change the order; clicks on the hidden Id and Mast titles are
// ignored.
void TAddressBook::DBGrid1TitleButtonClick(int column) {
    if (column >= MemberModel::Name && column <= MemberModel::Bigo2) orderBy(MemberModel::Column(column));
}

// Discards unsaved edits, restores input order and resets the counter to the highest Mast in use.
// For example, a counter of 20 with highest Mast 15 becomes 15, so the next new row gets 16. The
// last row is then selected.
void TAddressBook::Button19Click() {
    if (!model_) return;
    clearSelection();
    DBGrid1->setUpdatesEnabled(false);
    model_->revertAll();
    db_.cancel();
    order_ = MemberModel::Mast;
    model_->orderBy(MemberModel::Mast);
    report(data_.resetCounter());
    DBGrid1->setUpdatesEnabled(true);
    selectOnly(model_->rowCount() - 1);
}

// Needs selection mode and at least one selected row. Pending edits are posted first, and nothing
// is deleted if that fails.
void TAddressBook::Button14Click() {
    if (!model_) return;
    const QList<int> rows = selectedRows();
    if (dataEntry_ || rows.isEmpty()) {
        core::showMessage(
            this, QStringLiteral("앗! 선택된 자료가 없습니다!\n\r \n\r[자료선택] 버튼을 누른 후 삭제할 "
                                 "자료(들)을 선택하십시오."));
        return;
    }
    if (core::showMessage(
            this,
            QStringLiteral(
                "정말 선택된 자료를 삭제하시겠습니까?\n\r삭제한 후에는 절대로 복구할 수 없습니다!"),
            core::Icon::Question, core::Buttons::YesNo) == core::Answer::Yes &&
        postPending()) {
        core::WaitCursor wait;
        if (hooks_.progressStart) hooks_.progressStart(rows.size());
        // Ids are collected before anything changes, because row numbers shift as rows go.
        QList<qint64> ids;
        for (int row : rows)
            ids << rowAt(row).id;
        DBGrid1->setUpdatesEnabled(false);
        const data::Result removed = data_.removeRows(ids, hooks_.progressStep);
        clearSelection();
        model_->orderBy(order_ = MemberModel::Mast);
        DBGrid1->setUpdatesEnabled(true);
        if (hooks_.progressFinish) hooks_.progressFinish();
        report(removed);
    }
    // The count is refreshed even when deletion was declined.
    setTotal();
}

bool TAddressBook::requireSelectionMode() {
    if (!dataEntry_) return true;
    core::showMessage(this, kNotSelectionMode);
    return false;
}

// Uses Member2 exactly as the last fill left it, without reading the grid.
void TAddressBook::Button15Click() {
    if (!model_ || !requireSelectionMode()) return;
    const data::Outcome<QString> line = data_.previousCountLine();
    if (!line.ok()) return report(line.result);
    if (hooks_.openMmsWindow) hooks_.openMmsWindow(line.value);
}

// The empty-selection check comes before the mode check, so the two messages are shown in that
// order.
void TAddressBook::Button16Click() {
    if (!model_) return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        core::showMessage(this, kNothingSelected);
        return;
    }
    if (!requireSelectionMode()) return;
    sendTo(rows, false);
}

void TAddressBook::Button17Click() {
    if (!model_) return;
    if (model_->rowCount() == 0) {
        core::showMessage(this, QStringLiteral("앗! 자료가 하나도 없습니다!"));
        return;
    }
    if (!requireSelectionMode()) return;
    QList<int> rows;
    for (int r = 0; r < model_->rowCount(); ++r)
        rows << r;
    sendTo(rows, true);
}

// Pending rows are posted first so the targets come from stored rows. Progress runs to the whole
// row count when sending to all, and to the selection size otherwise.
void TAddressBook::sendTo(const QList<int>& rows, bool all) {
    if (!postPending()) return;
    QString line;
    {
        core::WaitCursor wait;
        if (hooks_.progressStart) hooks_.progressStart(all ? model_->rowCount() : rows.size());
        QList<data::MemberRow> members;
        for (int row : rows)
            members << rowAt(row);
        DBGrid1->setUpdatesEnabled(false);
        const TargetFill fill = data_.fillTargets(members, hooks_.progressStep);
        if (fill.result.ok() && all) {
            // What is left selected afterwards is what could not be sent to.
            clearSelection();
            // For example, with numbers "010…", "02…" and empty, one row is copied and the other
            // two are left selected.
            for (qint64 id : fill.skipped)
                DBGrid1->selectionModel()->select(model_->index(rowOfId(id), MemberModel::Name),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        DBGrid1->setUpdatesEnabled(true);
        const data::Outcome<QString> counted = fill.result.ok()
                                                   ? (all ? data_.allCountLine() : data_.filledCountLine())
                                                   : data::Outcome<QString>::failure(fill.result);
        // The final step moves the progress to its maximum even when some rows were skipped.
        if (hooks_.progressStep) hooks_.progressStep(model_->rowCount());
        if (hooks_.progressFinish) hooks_.progressFinish();
        if (!counted.ok()) {
            report(counted.result);
            return;
        }
        line = counted.value;
    }
    // The MMS window opens after the braces have ended the wait cursor, so the normal cursor is
    // back before the modal window appears.
    if (hooks_.openMmsWindow) hooks_.openMmsWindow(line);
}

// Leaves data entry, posting its edits, then shows the search dialog modally over this book.
void TAddressBook::Button18Click() {
    if (!model_) return;
    if (dataEntry_) postPending();
    dataEntry_ = false;
    setSelectionOptions();
    TFindDlg dialog(*this, this);
    dialog.exec();
}

// The book always shows usage text number 1.
void TAddressBook::Button20Click() {
    if (hooks_.showUsageText) hooks_.showUsageText(1);
}

} // namespace messaging::addressbook
