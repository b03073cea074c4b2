#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

class QImage;
class QPainter;

namespace workspace::annotate {

// The box behind a text mark, so it reads on any background.
enum class TextBox { None, Solid, Rounded };

// What a mark is. Pixelate and Blur are redactions: they replace the pixels under their rectangle.
enum class MarkKind { Pen, Line, Arrow, Rectangle, Ellipse, Highlighter, Text, Step, Pixelate, Blur };

// One object drawn on a page, in picture pixels. Shapes and redactions use points[0] and points[1] as
// opposite corners (or the ends of a line); strokes keep every point; text and steps use points[0] as
// their top-left corner and centre respectively.
struct Mark {
    MarkKind kind = MarkKind::Pen;
    QVector<QPointF> points;
    QColor colour = Qt::red;
    int width = 4;       // line width in picture pixels; for pixelate it sets the block size
    int opacity = 100;   // percent; redactions are always opaque
    bool filled = false; // rectangle and ellipse
    int fontSize = 24;   // text and step markers, in picture pixels
    QString text;        // text marks
    int number = 0;      // step markers: 1, 2, 3… by their order on the page
    TextBox textBox = TextBox::None;
    bool outline = false;    // text drawn with a contrasting outline
    bool bold = false;       // text
    QString fontFamily;      // text; empty: the program's font
    bool dashed = false;     // strokes, lines, arrows and outlines of shapes
    bool doubleHead = false; // arrows with a head at both ends
    quint32 seed = 0;        // pixelate: the secret that varies its blocks (set when the mark is placed)

    // Identity across edits and a counter bumped on every change, so a changed mark is found without
    // comparing its contents.
    int id = 0;
    int revision = 0;

    bool isRedaction() const { return kind == MarkKind::Pixelate || kind == MarkKind::Blur; }
    bool isBox() const; // defined by two corners and resizable by them
    // The picture pixels this mark may change (including antialiasing), unclipped.
    QRect bounds() const;
    // The two-corner rectangle of a box mark, normalised.
    QRectF box() const;
};

// Smallest side of a pixelate block: large enough that the text under it cannot be read back.
constexpr int kMinPixelBlock = 12;
int pixelBlockSize(const Mark& mark);
int blurRadius(const Mark& mark);

// Draws a non-redaction mark in picture coordinates.
void paintMark(QPainter& painter, const Mark& mark);
// Replaces the pixels of `image` (whose top-left lies at picture position `origin`) under a redaction
// mark. The result depends only on the pixels inside the mark's rectangle, which must lie in `image`,
// and, for pixelate, on its seed: each block is its mean moved by an amount drawn from the seed and
// rounded to coarse steps, so the blocks of a line of text cannot be matched against the means of
// guessed texts.
void redact(QImage& image, QPoint origin, const Mark& mark);

// Text layout shared by painting, hit testing and the text editor.
QRectF textBounds(const Mark& mark);
// The colour of a text mark's box and outline: light behind dark text, dark behind light text.
QColor contrastColour(const QColor& colour);
// Diameter of a step marker's circle.
double stepDiameter(const Mark& mark);

} // namespace workspace::annotate
