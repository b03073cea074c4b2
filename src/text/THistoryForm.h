#pragma once

#include "data/HistoryStore.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSpinBox;
class QTimer;

namespace text {

class CaptureHistory;

// The captures the history window shows: ids of one search, newest first; thumbnails are read from the
// database only for the rows painted, and a few hundred stay in memory.
class HistoryModel : public QAbstractListModel {
public:
    explicit HistoryModel(data::HistoryStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setIds(QList<qint64> ids);
    qint64 idAt(int row) const { return row >= 0 && row < ids_.size() ? ids_[row] : 0; }
    // Forgets what was read of `id` (its text or picture changed).
    void forget(qint64 id);

private:
    data::HistoryStore& store_;
    QList<qint64> ids_;
    mutable QCache<qint64, QPixmap> thumbnails_;
    mutable QCache<qint64, data::HistoryEntry> entries_;
};

// "캡쳐 기록": every recorded capture with its thumbnail, newest first; a search box that finds words and
// parts of words of the captures' text as the user types; filters by kind and period; open as a page,
// copy, show the saved file, delete; the history's privacy settings.
class THistoryForm : public QWidget {
    Q_OBJECT
public:
    explicit THistoryForm(CaptureHistory& history, QWidget* parent = nullptr);
    ~THistoryForm() override;

    // Opens the database (a failure is shown in the window) and shows the newest captures.
    void refresh();

    QLineEdit* SearchEdit() const { return searchEdit_; }
    QComboBox* KindBox() const { return kindBox_; }
    QComboBox* PeriodBox() const { return periodBox_; }
    QListView* List() const { return list_; }
    QLabel* StatusLabel() const { return status_; }
    HistoryModel* model() const { return model_; }
    QCheckBox* EnabledBox() const { return enabledBox_; }
    QSpinBox* KeepDaysBox() const { return keepDaysBox_; }

    // The commands of the buttons, on the selected capture.
    void OpenClick();
    void CopyClick();
    void ShowFileClick();
    void DeleteClick();
    void ClearClick();

    // Kinds as the window names them.
    static QString kindText(const QString& kind);

signals:
    // "열기": the capture's picture, to become a page.
    void openRequested(const QImage& picture);

private:
    void search();
    QImage selectedPicture() const;
    qint64 selectedId() const;
    void saveSettings();

    CaptureHistory& history_;
    std::unique_ptr<data::HistoryStore> store_;
    HistoryModel* model_ = nullptr;
    QLineEdit* searchEdit_;
    QComboBox* kindBox_;
    QComboBox* periodBox_;
    QListView* list_;
    QLabel* status_;
    QCheckBox* enabledBox_;
    QSpinBox* keepDaysBox_;
    QTimer* searchTimer_;
};

} // namespace text
