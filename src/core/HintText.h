#pragma once

#include <QString>

namespace core {

// A hint joins a tooltip and a status text with '|'.
// Without '|', both parts are the whole text. "@" in a tooltip stands for the Alt key.
QString shortHint(const QString& hint); // tooltip: text before the first '|'
QString longHint(const QString& hint);  // status text: text after the first '|'
// The tooltip as shown: "@F5" reads "Alt+F5".
QString tooltipText(const QString& hint);

} // namespace core
