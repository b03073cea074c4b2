#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace data {
class Database;
struct Result;
}

namespace messaging::mms {

class TargetModel;

// The tab "발송대상" of the MMS window: the send targets of `Member2` with their sent marks, the walks
// that select unusable or already-sent targets, and the range delete.
class TargetsTab : public QWidget {
    Q_OBJECT
public:
    explicit TargetsTab(data::Database& db, QWidget* parent = nullptr);

    QLabel* Total = nullptr;
    QProgressBar* Progress2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Navigator1 = nullptr;
    QPushButton* Button21 = nullptr; // 번호점검
    QPushButton* Button22 = nullptr; // 완료선택
    QPushButton* Button23 = nullptr; // 범위삭제
    QPushButton* Button24 = nullptr; // 선택취소
    QPushButton* Button25 = nullptr; // 첵크제거
    QPushButton* Button26 = nullptr; // 설명서
    QPushButton* Button27 = nullptr; // 화면닫기

    TargetModel* model() const { return model_; }

    // Each showing of the window: the targets read again, the selection cleared, the columns set.
    void setUpGrid();
    // Reads the targets again (after a send run marked some), keeping the current row.
    void reload();

    void Button21Click();
    void Button22Click();
    void Button23Click();
    void Button24Click();
    void Button25Click();

    // Rows selected in the grid, in grid order.
    QList<int> selectedRows() const;

signals:
    void closeRequested();
    void usageTextRequested(int number);

private:
    QWidget* buildNavigator();
    // Selects every row for which `pick` is true, walking the rows with Progress2.
    template <typename Pick> void selectWhere(Pick pick);
    void report(const data::Result& result);

    data::Database& db_;
    TargetModel* model_;
    int bookmark_ = -1;
};

} // namespace messaging::mms
