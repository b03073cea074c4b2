#pragma once

#include <QDialog>

class QProgressBar;

namespace output {

// The small progress window of long address-book operations: a borderless light-blue window with
// one gauge. Callers show it (not modal), set Ps1's maximum, move its value and hide it when done.
class TQrProgressF : public QDialog {
    Q_OBJECT
public:
    explicit TQrProgressF(QWidget* parent = nullptr);
    QProgressBar* Ps1;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace output
