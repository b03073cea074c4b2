/*
 * Byte-wise reversal of a copy; empty input gives empty output.
 */
#include "core/TextFunctions.h"

#include <algorithm>

namespace core {

QByteArray ReverseText(const QByteArray& text) {
    QByteArray reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace core
