#pragma once

#include <QString>

namespace core {

// A hint joins a tooltip and a status text with '|'.
// Without '|', both parts are the whole text.
QString shortHint(const QString& hint); // tooltip: text before the first '|'
QString longHint(const QString& hint);  // status text: text after the first '|'

} // namespace core
