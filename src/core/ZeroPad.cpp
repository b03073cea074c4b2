#include "core/ZeroPad.h"

namespace core {

QString ZeroPad(qint64 n, int digits) {
    if (digits <= 0) return {};
    // The magnitude as unsigned, so the most negative number does not overflow.
    const quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    QString text = QString::number(magnitude);
    if (text.size() > digits)
        text = text.right(digits);
    else
        text = text.rightJustified(digits, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + text : text;
}

} // namespace core
