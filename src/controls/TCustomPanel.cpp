/*
 * Shared panel properties: each setter stores its value, with the two widths clamped, and calls
 * update() so the deriving panel repaints from the new fields.
 */
#include "controls/TCustomPanel.h"

TCustomPanel::TCustomPanel(QWidget* parent)
    : QWidget(parent)
    , FColor(palette().color(QPalette::Window)) {
    // With WA_OpaquePaintEvent Qt clears nothing before a paint, so a deriving paintEvent must
    // cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCustomPanel::setAlignment(TAlignment value) {
    FAlignment = value;
    update();
}

void TCustomPanel::setBevelInner(TPanelBevel value) {
    FBevelInner = value;
    update();
}

void TCustomPanel::setBevelOuter(TPanelBevel value) {
    FBevelOuter = value;
    update();
}

void TCustomPanel::setBevelWidth(int value) {
    // A bevel is kept at least one pixel wide; the border below may be zero but never negative.
    FBevelWidth = qMax(1, value);
    update();
}

void TCustomPanel::setBorderWidth(int value) {
    FBorderWidth = qMax(0, value);
    update();
}

void TCustomPanel::setCaption(const QString& value) {
    FCaption = value;
    update();
}

void TCustomPanel::setColor(const QColor& value) {
    FColor = value;
    update();
}

void TCustomPanel::setFontColor(const QColor& value) {
    FFontColor = value;
    update();
}
