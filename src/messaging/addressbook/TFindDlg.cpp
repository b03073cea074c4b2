/*
 * Drives the address book's incremental search: typing in one of four boxes orders the book by
 * that box's column and selects the row nearest the typed text. Showing the dialog resets the
 * order to names and selects the first row. Entering any box empties all four and highlights that
 * box, so only one box holds a search at a time.
 */
#include "messaging/addressbook/TFindDlg.h"

#include "messaging/addressbook/TAddressBook.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace messaging::addressbook {

TFindDlg::TFindDlg(TAddressBook& book, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , book_(book) {
    setWindowTitle(QStringLiteral("자료검색 란"));
    setFixedSize(238, 146);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    const struct {
        QLineEdit** box;
        const char* name;
        const char* label;
    } boxes[] = {{&NameText, "NameText", "이름으로"},
                 {&HpText, "HpText", "휴대폰번호"},
                 {&Bigo1Text, "Bigo1Text", "비고1"},
                 {&Bigo2Text, "Bigo2Text", "비고2"}};
    int row = 0;
    for (const auto& spec : boxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(spec.name));
        edit->installEventFilter(this);
        // Every box shares one handler, and the lambda passes on which box changed so that
        // columnOf can pick the column.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { TextChange(edit); });
        grid->addWidget(new QLabel(QString::fromUtf8(spec.label), this), row, 0);
        grid->addWidget(edit, row++, 1);
        *spec.box = edit;
    }
    Button1 = new QPushButton(QStringLiteral("닫기"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(Button1, row, 1, Qt::AlignRight);
}

// Any box other than the three below, NameText included, searches by name.
MemberModel::Column TFindDlg::columnOf(QLineEdit* box) const {
    if (box == HpText) return MemberModel::Hp;
    if (box == Bigo1Text) return MemberModel::Bigo1;
    if (box == Bigo2Text) return MemberModel::Bigo2;
    return MemberModel::Name;
}

void TFindDlg::emptyBoxes(QLineEdit* highlighted) {
    for (QLineEdit* box : {NameText, HpText, Bigo1Text, Bigo2Text}) {
        // Clearing would otherwise fire textChanged, which would reorder the book and move the
        // selection for an empty search.
        const QSignalBlocker quiet(box);
        box->clear();
        box->setStyleSheet(box == highlighted ? QStringLiteral("QLineEdit { background: rgb(255,255,168); }")
                                              : QStringLiteral("QLineEdit { background: white; }"));
    }
}

void TFindDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the dialog on the primary screen's available area; with no primary screen the
    // position is left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFindDlg::FormShow() {
    book_.orderBy(MemberModel::Name);
    emptyBoxes(NameText);
    {
        const QSignalBlocker quiet(NameText); // focusing must not empty the boxes a second time
        NameText->setFocus();
    }
    book_.selectOnly(0);
}

bool TFindDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) TextEnter(box);
    return QDialog::eventFilter(watched, event);
}

void TFindDlg::TextEnter(QLineEdit* box) {
    emptyBoxes(box);
}

void TFindDlg::TextChange(QLineEdit* box) {
    const MemberModel::Column column = columnOf(box);
    // Skips reordering when the book already sorts by this column, so each keystroke only moves
    // the selection; with the tables closed it always asks for the order.
    if (!book_.model() || book_.model()->orderColumn() != column) book_.orderBy(column);
    const auto nearest = book_.bookData().nearestRow(MemberModel::orderOf(column), box->text());
    // A failed lookup or a negative row leaves the current selection as it was.
    if (nearest.ok() && nearest.value >= 0) book_.selectOnly(nearest.value);
}

} // namespace messaging::addressbook
