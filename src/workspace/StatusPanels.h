#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

namespace workspace {

// The main window's status bar: five sunken panels of fixed widths
// (hint text, picture size, pointer position, selection size, colour depth).
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    static constexpr int PanelCount = 5;

private:
    QVector<QLabel*> panels_;
};

} // namespace workspace
