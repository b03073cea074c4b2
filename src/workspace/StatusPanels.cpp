#include "workspace/StatusPanels.h"

#include <QLabel>
#include <QLayout>

namespace workspace {

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent) {
    static constexpr int widths[PanelCount] = {235, 200, 100, 100, 192};
    setSizeGripEnabled(false);
    setFixedHeight(19);
    // Panels sit at fixed places like the classic status bar's, so a narrow window cuts off the last
    // ones instead of being held wide by them.
    auto* strip = new QWidget(this);
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    strip->setFixedHeight(19);
    QFont small = strip->font();
    small.setPixelSize(10);
    strip->setFont(small);
    int x = 0;
    for (int w : widths) {
        auto* label = new QLabel(strip);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setGeometry(x, 0, w - 2, 19);
        label->setContentsMargins(1, 0, 1, 0);
        label->setTextFormat(Qt::PlainText);
        panels_.append(label);
        x += w;
    }
    addWidget(strip, 1);
    setContentsMargins(0, 0, 0, 0);
    if (layout()) layout()->setContentsMargins(0, 0, 0, 0);
}

void StatusPanels::setPanelText(int index, const QString& text) {
    if (index >= 0 && index < panels_.size()) panels_[index]->setText(text);
}

QString StatusPanels::panelText(int index) const {
    return index >= 0 && index < panels_.size() ? panels_[index]->text() : QString();
}

} // namespace workspace
