/*
 * Reverses the bytes, not the characters, of a copy.
 */
#include "core/ReverseText.h"

#include <algorithm>

namespace core {

QByteArray ReverseText(const QByteArray& text) {
    QByteArray out = text;
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace core
