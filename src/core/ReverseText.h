#pragma once

#include <QByteArray>

namespace core {

// The same bytes in reverse order.
QByteArray ReverseText(const QByteArray& text);

} // namespace core
