#include "workspace/StatusPanels.h"

#include <QLabel>

namespace workspace {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent) {
    static constexpr int widths[PanelCount] = {235, 200, 100, 100, 192};
    setSizeGripEnabled(false);
    setFixedHeight(19);
    for (int w : widths) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedWidth(w);
        label->setTextFormat(Qt::PlainText);
        addWidget(label);
        panels_.append(label);
    }
}

void StatusPanels::setPanelText(int index, const QString& text) {
    if (index >= 0 && index < panels_.size()) panels_[index]->setText(text);
}

QString StatusPanels::panelText(int index) const {
    return index >= 0 && index < panels_.size() ? panels_[index]->text() : QString();
}

} // namespace workspace
