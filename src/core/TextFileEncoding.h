#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core {

// The program's text files (INI files, FolderList.txt) are in code page 949, as earlier installations
// wrote them. A text that code page 949 cannot hold (an accented letter in a path or a folder name)
// is written as UTF-8 behind a byte-order mark instead, so no character silently becomes '?'.
// Readers accept both forms, and UTF-8 without the mark too (a file edited in a UTF-8 editor): bytes
// beyond ASCII that are valid UTF-8 are read as UTF-8, anything else as code page 949.
enum class TextEncoding { Cp949, Utf8 };

namespace textfile {

// Utf8 when `bytes` begin with the UTF-8 byte-order mark, or hold bytes beyond ASCII that are all
// valid UTF-8; otherwise Cp949.
TextEncoding detect(QByteArrayView bytes);
// True when `bytes` begin with the UTF-8 byte-order mark.
bool hasBom(QByteArrayView bytes);
// `bytes` without a leading byte-order mark.
QByteArrayView body(QByteArrayView bytes);
// The byte-order mark that opens a file in `encoding` (none for code page 949).
QByteArray bom(TextEncoding encoding);

// Code page 949 when it holds every character of `text`, else UTF-8.
TextEncoding encodingFor(const QString& text);

QByteArray encode(const QString& text, TextEncoding encoding);
QString decode(QByteArrayView bytes, TextEncoding encoding);

} // namespace textfile
} // namespace core
