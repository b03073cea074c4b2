#pragma once

#include "record/RecordSettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace record {

// Asks what to record and how, starting from the remembered settings.
class TRecordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRecordDlg(const RecordSettings& settings, QWidget* parent = nullptr);
    RecordSettings settings() const;

    QButtonGroup* SourceGroup;
    QComboBox* FormatBox;
    QSpinBox* FpsBox;
    QComboBox* QualityBox;
    QCheckBox* PointerCheck;
    QCheckBox* ClicksCheck;
    QCheckBox* CountdownCheck;
    QPushButton* StartButton;
    QPushButton* CancelButton;
};

} // namespace record
