#pragma once

#include "messaging/addressbook/AddressBookData.h"
#include "messaging/addressbook/AddressBookHooks.h"
#include "messaging/addressbook/MemberModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace messaging::addressbook {

// The address-book tab "MMS 의 발송": the grid over `Member` in its two modes, the navigator, the
// row count and the ten buttons of the bottom bar.
class TAddressBook : public QWidget {
    Q_OBJECT
public:
    TAddressBook(data::Database& db, AddressBookHooks hooks, QWidget* parent = nullptr);
    ~TAddressBook() override;

    QTableView* DBGrid1;
    QLabel* Total1;
    QPushButton* Button11; // 자료입력
    QPushButton* Button12; // 자료선택
    QPushButton* Button13; // 자료저장
    QPushButton* Button14; // 자료삭제
    QPushButton* Button15; // 직전발송
    QPushButton* Button16; // 선택발송
    QPushButton* Button17; // 전체발송
    QPushButton* Button18; // 자료검색
    QPushButton* Button19; // 자료정렬
    QPushButton* Button20; // 설명서

    // Opens the tables when the tab becomes active and closes them when another tab does. Rows that
    // cannot be stored as the tab is left keep the tables open and stay in the grid.
    void PageControlMChange(bool addressTabActive);
    bool tablesOpen() const { return model_ != nullptr; }
    // Stores rows typed and not yet stored; false (after saying why) when they could not be.
    bool storePendingRows();
    // Forgets rows typed and not yet stored.
    void discardPendingRows();
    bool dataEntryMode() const { return dataEntry_; }
    MemberModel* model() const { return model_; }
    AddressBookData& bookData() { return data_; }

    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button15Click();
    void Button16Click();
    void Button17Click();
    void Button18Click();
    void Button19Click();
    void Button20Click();
    void DBGrid1DblClick();
    void DBGrid1TitleButtonClick(int column);
    // Appends a numbered new row in data-entry mode (the grid's Insert key).
    bool insertRow();
    // Gives the new row `row` its sequence number; false when the number could not be had.
    bool TbHpNewRecord(int row);
    // Puts `Member` into edit state as an editor of the grid opens; false when another copy holds it.
    bool LpNameEnter();
    // Enter in data-entry mode: the next cell, or the first cell of the next row.
    void moveToNextCell();

    // For the search dialog: order by `column`, and make `row` the current and only selected row.
    void orderBy(MemberModel::Column column);
    void selectOnly(int row);
    // Rows selected in the grid, in grid order.
    QList<int> selectedRows() const;
    void setTotal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void setSelectionOptions();
    void setDataEntryOptions();
    void clearSelection();
    // Posts what the grid holds and the edit in progress; shows the error when that is refused.
    bool postPending();
    // Shows `result`'s message when it concerns the user (another copy holds the tables, bad data).
    void report(const data::Result& result);
    data::MemberRow rowAt(int row) const;
    bool requireSelectionMode();
    void sendTo(const QList<int>& rows, bool all);
    int rowOfId(qint64 id) const;
    // No text in any of the four fields.
    bool isBlankRow(int row) const;
    QLineEdit* openEditor() const;
    void deleteCurrentRow();

    data::Database& db_;
    AddressBookData data_;
    AddressBookHooks hooks_;
    MemberModel* model_ = nullptr;
    MemberModel::Column order_ = MemberModel::Mast; // kept while the tables are closed
    bool dataEntry_ = false;
};

} // namespace messaging::addressbook
