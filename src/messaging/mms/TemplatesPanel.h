#pragma once

#include <QListWidget>

class QMenu;
class QAction;

namespace data {
class Database;
}

namespace messaging::mms {

// The saved message texts of `MsgMms` as a grid of panels, four across and two down, each showing
// its text. A double-click hands the text to the message box; the pop-up menu deletes a template.
class TemplatesPanel : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 105;
    static constexpr int kPanelHeight = 120;

    explicit TemplatesPanel(data::Database& db, QWidget* parent = nullptr);

    QMenu* PopupMenu2 = nullptr;
    QAction* MenuItem1 = nullptr; // 메시지 삭제

    // Reads the templates again and makes the last one current.
    void reload();
    // Saves `memo` as a new template at the end and makes it current. False (after saying why when the
    // user needs to know) when it was not stored.
    bool append(const QString& memo);
    // The text of the template in `row`.
    QString memoAt(int row) const;

    void DBMemo2DblClick(int row);
    void MenuItem1Click();

signals:
    void templateChosen(const QString& memo);

private:
    data::Database& db_;
};

} // namespace messaging::mms
