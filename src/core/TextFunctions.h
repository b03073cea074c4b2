#pragma once

#include <QByteArray>

namespace core {

// The same bytes in reverse order. Works on bytes, not characters: a two-byte Korean character
// comes out with its bytes swapped, which callers that only look at ASCII endings rely on not mattering.
QByteArray ReverseText(const QByteArray& text);

} // namespace core
