#pragma once

#include "messaging/addressbook/MemberModel.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace messaging::addressbook {

class TAddressBook;

// "자료검색 란": typing in one of the four boxes orders the address book by that box's field and
// selects the nearest row.
class TFindDlg : public QDialog {
    Q_OBJECT
public:
    TFindDlg(TAddressBook& book, QWidget* parent = nullptr);

    QLineEdit* NameText;
    QLineEdit* HpText;
    QLineEdit* Bigo1Text;
    QLineEdit* Bigo2Text;
    QPushButton* Button1;

    void FormShow();
    // `box` was entered: every box empties and `box` turns yellow.
    void TextEnter(QLineEdit* box);
    void TextChange(QLineEdit* box);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void emptyBoxes(QLineEdit* highlighted);
    MemberModel::Column columnOf(QLineEdit* box) const;

    TAddressBook& book_;
};

} // namespace messaging::addressbook
