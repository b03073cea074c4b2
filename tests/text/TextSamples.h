#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace textsamples {

enum class Script { Korean, English };
enum class Theme { Light, Dark };
enum class Layout { Lines, Table, Dialog };

// One rendered screen-like picture with the text drawn on it.
struct Sample {
    QString name; // "kor-12pt-dark-table"
    Script script;
    int points;
    Theme theme;
    Layout layout;
    QImage picture;
    QString truth; // the drawn text, line by line (cells of a row joined by blanks)
};

// Every combination of script, size (9, 10, 11, 12, 14 pt at 96 dpi), theme and layout, drawn with
// the installed Nanum Gothic (Korean) and DejaVu Sans (English) with the usual grey antialiasing.
QList<Sample> renderedSet();
Sample render(Script script, int points, Theme theme, Layout layout);

// A 1920x1080 screen full of UI text: windows with dialogs, tables and paragraphs in both scripts.
Sample fullScreen();

// Character error rate: edit distance between the texts with all whitespace removed, over the length
// of the true text.
double characterErrorRate(const QString& truth, const QString& recognised);
int editDistance(const QString& a, const QString& b);

} // namespace textsamples
