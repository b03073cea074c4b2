#pragma once

#include <QDialog>

class QPushButton;

namespace record {

// Shown when a recording is complete: where the file is and what can be done with it.
class TRecordDoneDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRecordDoneDlg(const QString& path, QWidget* parent = nullptr);

    QPushButton* OpenButton;
    QPushButton* FolderButton;
    QPushButton* CopyButton;
    QPushButton* GifButton;
    QPushButton* PageButton;
    QPushButton* CloseButton;

signals:
    void openClicked();
    void folderClicked();
    void copyClicked();
    void gifClicked();
    void pageClicked();
};

} // namespace record
