#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace workspace::annotate {

// The choices a new mark takes: the last ones the user made, kept in the program's settings file.
struct MarkStyle {
    QColor colour = QColor(0xe0, 0x20, 0x20);
    int width = 4;           // 1..60
    int opacity = 100;       // 10..100 percent
    int fontSize = 24;       // 8..200
    bool filled = false;     // rectangles and ellipses
    int textBox = 0;         // text: 0 none, 1 box, 2 rounded box (TextBox)
    bool outline = false;    // text
    bool bold = false;       // text
    QString fontFamily;      // text; empty: the program's font
    bool dashed = false;     // strokes, lines, arrows, outlines
    bool doubleHead = false; // arrows

    bool operator==(const MarkStyle&) const = default;

    // Reads section `section` of `iniPath`; odd or missing values fall back to the defaults above.
    static MarkStyle read(const QString& iniPath, const QString& section = QStringLiteral("Annotate"));
    // True when `section` holds a style.
    static bool stored(const QString& iniPath, const QString& section);
    // Returns false when the file could not be written.
    bool write(const QString& iniPath, const QString& section = QStringLiteral("Annotate")) const;
};

// The colours chosen last, newest first (at most kRecentColours), kept in section "Annotate".
constexpr int kRecentColours = 6;
QList<QColor> readRecentColours(const QString& iniPath);
void writeRecentColours(const QString& iniPath, const QList<QColor>& colours);

} // namespace workspace::annotate
