#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace output::report {

// A bar code as drawing instructions: bars (rectangles), rings or discs, and human-readable texts,
// in the symbol's own units with the origin at its top-left corner.
struct BarcodeDrawing {
    struct Circle {
        QPointF centre;
        double diameter = 0;
        double ringWidth = 0; // 0: a filled disc
        bool background = false;
    };
    struct Text {
        QPointF position; // baseline point, see alignment
        double fontSize = 0;
        int alignment = 0; // 0 centre, 1 left, 2 right
        QString text;
    };
    QSizeF size;
    QList<QRectF> bars;
    QList<Circle> circles;
    QList<Text> texts;
    bool twoDimensional = false;
    QString error; // non-empty when the data could not be encoded

    bool ok() const { return error.isEmpty(); }
};

// The symbologies a template may name, e.g. "QR", "Code128", "EAN13".
QStringList barcodeSymbologies();

// Encodes `data` (UTF-8 text) in `symbology`; `showText` adds the human-readable line of linear codes.
BarcodeDrawing encodeBarcode(const QString& symbology, const QString& data, bool showText);

// Draws `drawing` into `target` (painter units): two-dimensional codes keep their square modules and
// are centred; linear codes fill the frame. A code that failed to encode draws a crossed frame and
// the reason.
void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeDrawing& drawing,
                  const QColor& color);

} // namespace output::report
