#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core {

// The program's text files (INI files, FolderList.txt) are in code page 949, as earlier installations
// wrote them. A text that code page 949 cannot hold (an accented letter in a path or a folder name)
// is written as UTF-8 behind a byte-order mark instead, so no character silently becomes '?';
// readers accept both forms.
enum class TextEncoding { Cp949, Utf8 };

namespace textfile {

// Utf8 when `bytes` begin with the UTF-8 byte-order mark.
TextEncoding detect(QByteArrayView bytes);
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
