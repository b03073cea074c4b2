#pragma once

#include "messaging/GatewaySettings.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The running-key scrambler of the stored messaging password and its hex encoding.
namespace messaging {

inline constexpr qsizetype kMaxScrambleBytes = 255;

// Two uppercase hex digits per byte, high half first.
QString BytesToHex(const QByteArray& bytes);
// Pairs of hex digits (either case) as bytes; an odd last digit is ignored. Empty optional when a
// pair holds a character that is not a hex digit.
std::optional<QByteArray> HexToBytes(const QString& hex);

// Scrambles bytes with a 16-bit running key: c = p XOR high(k); k = (k + c) * M + A (mod 65536).
// Empty optional for more than kMaxScrambleBytes bytes.
std::optional<QString> ScrambleText(const QByteArray& text, const ScrambleKey& key);
// The text's code page 949 bytes scrambled as above.
std::optional<QString> ScrambleText(const QString& text, const ScrambleKey& key);
// The inverse; the key advances with the scrambled byte, as in ScrambleText. Empty optional when
// `hex` is not hexadecimal.
std::optional<QByteArray> UnscrambleBytes(const QString& hex, const ScrambleKey& key);
// UnscrambleBytes decoded from code page 949.
std::optional<QString> UnscrambleText(const QString& hex, const ScrambleKey& key);

// The characters 0 to 9 of `text` in their order; "0" when there is none.
QString DigitsOnly(const QString& text);

} // namespace messaging
