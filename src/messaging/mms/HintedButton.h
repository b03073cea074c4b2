#pragma once

#include <QPushButton>

namespace messaging::mms {

// A push button with its hint as the tooltip.
inline QPushButton* hintedButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    return button;
}

} // namespace messaging::mms
