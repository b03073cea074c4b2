#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace web {

// The page text split into lines at its line breaks (a closing line break makes no empty last line).
QStringList splitPageText(const QString& text);

// The name a page text is saved under: the chosen name when it ends in ".txt" exactly (lower case),
// otherwise the chosen name with ".txt" appended, also after ".TXT".
QString pageTextFileName(const QString& chosen);

// The file's bytes: every line ended by CR LF, in code page 949; a text holding characters code page
// 949 cannot hold is written as UTF-8 with a byte-order mark instead, so no character is lost.
QByteArray pageTextBytes(const QStringList& lines);

} // namespace web
