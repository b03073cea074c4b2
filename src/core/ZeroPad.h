#pragma once

#include <QString>

namespace core {

// `n` in decimal as exactly `digits` digits: the last `digits` digits, with "0" added on the
// left when there are fewer (7 → "0007", 12345 → "2345" for 4). A negative number gets a '-'
// before its padded digits; `digits` ≤ 0 gives an empty text.
QString ZeroPad(qint64 n, int digits);

} // namespace core
