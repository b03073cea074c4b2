/*
 * A dialog for editing the folder-name list: a QTableView and a RecordNavigator over the shared
 * FolderTable, with add, delete, store and close buttons. commitEdit stores any open cell editor
 * before a row change or a save, and post() also keeps at least one row in the table. FormClose,
 * run from done() while the dialog is visible, writes the table to FolderList.txt. When the table
 * came from an unreadable file, it writes only after the user changed the list and agreed.
 * Ctrl+Delete in the grid goes through the same confirmed delete as the delete button.
 */
#include "output/TF_FileSaveItem.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"
#include "core/AppPaths.h"
#include "core/MessagePort.h"
#include "output/DialogLook.h"
#include "output/FolderTable.h"
#include "output/RecordNavigator.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace output {

namespace {
const QString kDeleteQuestion = QStringLiteral("정말 삭제하시겠습니까?");
// Width of the name column in average characters. FormShow adds 8 pixels, so an average width of 7
// gives 7 × 21 + 8 = 155.
constexpr int kColumnChars = 21;
} // namespace

TF_FileSaveItem::TF_FileSaveItem(FolderTable* table, QWidget* parent)
    : QDialog(parent)
    , table_(table) {
    setObjectName(QStringLiteral("F_FileSaveItem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(242, 465);
    setFont(QFont(QStringLiteral("굴림"), 9));

    KPanelMvGrad1 = addDraggingBackground(this);
    Panel1 = addTitleStrip(KPanelMvGrad1, 8, 8, 226, 21);
    Panel1->setCaption(QStringLiteral("폴더명칭 관리 란"));
    Panel1->setFocusPolicy(Qt::StrongFocus);

    DBGrid1 = new QTableView(KPanelMvGrad1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 36, 226, 336);
    DBGrid1->setModel(table_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on the current cell start an edit at once.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setWordWrap(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows are one font line high plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->installEventFilter(this);
    // DBGrid1CalcCellColors: the highlighted cell in the system highlight colour with white text, also
    // while the grid has no focus.
    QPalette grid = DBGrid1->palette();
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        grid.setColor(group, QPalette::Highlight, highlight);
        grid.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    DBGrid1->setPalette(grid);

    // The navigator follows the grid's model and current index.
    DBNavigator1 = new RecordNavigator(DBGrid1, KPanelMvGrad1);
    DBNavigator1->setGeometry(8, 376, 226, 24);

    auto button = [this](QPushButton*& b, const char* caption, int x, int y) {
        b = new QPushButton(QString::fromUtf8(caption), KPanelMvGrad1);
        b->setGeometry(x, y, 110, 25);
        b->setAutoDefault(false); // Enter in the name fields must not start a button's work
    };
    button(Button1, "추가", 8, 406);
    button(Button2, "삭제", 124, 406);
    button(Button3, "저장", 8, 434);
    button(Button4, "닫기", 124, 434);
    connect(Button1, &QPushButton::clicked, this, &TF_FileSaveItem::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_FileSaveItem::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_FileSaveItem::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_FileSaveItem::Button4Click);
}

void TF_FileSaveItem::showEvent(QShowEvent* event) {
    centreOnScreen(this);
    QDialog::showEvent(event);
    FormShow();
}

void TF_FileSaveItem::FormShow() {
    DBGrid1->setColumnWidth(0, DBGrid1->fontMetrics().averageCharWidth() * kColumnChars + 8);
    // The first row is made current only when no row is, so reopening keeps the row left current
    // before.
    if (table_->rowCount() > 0 && !DBGrid1->currentIndex().isValid())
        DBGrid1->setCurrentIndex(table_->index(0, 0));
    Panel1->setFocus();
}

void TF_FileSaveItem::commitEdit() {
    // An open cell editor holds the row being edited; storing it closes the editor.
    if (QWidget* editor = DBGrid1->indexWidget(DBGrid1->currentIndex())) {
        // commitData and closeEditor are protected slots of the view and are reached by name
        // through the meta-object. Committing first keeps the typed text when the editor closes.
        QMetaObject::invokeMethod(DBGrid1, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(DBGrid1, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void TF_FileSaveItem::post() {
    commitEdit();
    // With an empty table, a blank row is added and made current, so the list is never stored
    // empty.
    if (table_->rowCount() == 0) {
        table_->insertRows(0, 1);
        DBGrid1->setCurrentIndex(table_->index(0, 0));
    }
}

void TF_FileSaveItem::Button1Click() {
    DBGrid1->setFocus();
    commitEdit();
    const int row = table_->rowCount();
    // The new row is appended and its editor opened at once. The commit above keeps a pending edit
    // from being lost when the current index moves.
    table_->insertRows(row, 1);
    const QModelIndex index = table_->index(row, 0);
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
    DBGrid1->edit(index);
}

void TF_FileSaveItem::Button2Click() {
    if (core::showMessage(this, kDeleteQuestion, core::Icon::Information, core::Buttons::YesNo) !=
        core::Answer::Yes)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid()) return;
    // An editor open on the row is closed without committing, so its text is dropped together with
    // the row.
    if (QWidget* editor = DBGrid1->indexWidget(current))
        QMetaObject::invokeMethod(DBGrid1, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    const int row = current.row();
    table_->removeRows(row, 1);
    // The row that moves into the removed one's place becomes current; after removing the last
    // row, the new last row does. Removing row 4 of 5 makes row 3 current.
    if (table_->rowCount() > 0)
        DBGrid1->setCurrentIndex(table_->index(std::min(row, table_->rowCount() - 1), 0));
}

void TF_FileSaveItem::Button3Click() {
    post();
}

void TF_FileSaveItem::Button4Click() {
    close();
}

void TF_FileSaveItem::FormClose() {
    commitEdit();
    if (table_->loadFailed()) {
        // The file holds names that could not be read; it is replaced only by a list the user
        // changed, and only when the user agrees.
        if (!table_->modified()) return;
        if (core::showMessage(this, FolderTable::kReplaceUnreadableQuestion, core::Icon::Question,
                              core::Buttons::YesNo) != core::Answer::Yes)
            return;
    }
    // post() runs after the unreadable-file check, so a list that is kept is never stored empty.
    post();
    const QString path = core::AppPaths::path(QStringLiteral("FolderList.txt"));
    // save() returns error text, which is empty on success.
    const QString error = table_->save(path);
    if (!error.isEmpty())
        core::showMessage(this, FolderTable::notSavedMessage(path, error), core::Icon::Critical);
}

void TF_FileSaveItem::done(int result) {
    // Close, accept and reject all end here. FormClose runs only while the dialog is showing.
    if (isVisible()) FormClose();
    QDialog::done(result);
}

bool TF_FileSaveItem::eventFilter(QObject* watched, QEvent* event) {
    // The grid's own delete key asks the same question as the delete button.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl+Delete with no other modifier is taken. Returning true keeps the grid from
        // also handling the press, and every other key passes on.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            Button2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace output
