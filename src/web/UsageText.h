#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;

namespace web {

// Which usage text the viewer shows (1 to 5); set by the caller before it shows the viewer.
inline int UsageTextNumber = 0;

// The file of usage text `number` (1 to 5) in AppDir; empty for any other number.
QString usageTextFile(int number);

struct UsageTextRead {
    std::optional<QString> text; // empty when the file could not be read
    QString error;               // Korean message when it could not
};
// Reads a usage text in code page 949.
UsageTextRead readUsageText(const QString& path);
// The bytes of a usage text: code page 949, every line ended by CR LF.
QByteArray usageTextBytes(const QString& text);
// Characters of `text` that code page 949 cannot hold.
QString unmappableCharacters(const QString& text);

// How usage text lines fall on printed pages: every line after 11 spaces, lines wider than the
// page continued on the next printed line, a new page when the next printed line does not fit.
// `advance` measures a text's width; the result is the printed lines of each page.
QList<QStringList> layoutPrintedLines(const QStringList& lines,
                                      const std::function<double(const QString&)>& advance, double pageWidth,
                                      double lineHeight, double pageHeight);
inline const QString PrintIndent = QStringLiteral("           "); // eleven spaces

// Prints the lines on `printer` with `font` at 10 points; returns an error text, empty on success.
QString printUsageText(QPrinter& printer, const QStringList& lines, QFont font);

} // namespace web
