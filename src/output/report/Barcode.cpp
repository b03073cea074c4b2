/*
 * Turns a symbology name and text into drawing instructions with the zint library, then paints
 * them into a rectangle given in painter units. encodeBarcode looks the name up in a fixed table,
 * encodes through zint's vector output and copies its rectangles, circles and strings into a
 * BarcodeDrawing. paintBarcode maps the symbol's units onto the target, or draws a crossed red
 * frame whose message paintBarcodeError sizes to fit.
 */
#include "output/report/Barcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace output::report {

namespace {

// One entry per name a template may use; twoDimensional selects square, centred scaling when
// painting and suppresses the human-readable line.
struct Symbology {
    const char* name;
    int id;
    bool twoDimensional;
};

constexpr Symbology Symbologies[] = {
    {"Code128", BARCODE_CODE128, false}, {"QR", BARCODE_QRCODE, true},
    {"Code39", BARCODE_CODE39, false},   {"Code93", BARCODE_CODE93, false},
    {"EAN13", BARCODE_EANX, false},      {"UPCA", BARCODE_UPCA, false},
    {"ITF", BARCODE_C25INTER, false},    {"DataMatrix", BARCODE_DATAMATRIX, true},
    {"PDF417", BARCODE_PDF417, false},   {"Aztec", BARCODE_AZTEC, true},
};

// Case-insensitive linear search, so "qr" finds the QR entry; null for a name not in the table.
const Symbology* findSymbology(const QString& name) {
    for (const Symbology& s : Symbologies)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

QStringList barcodeSymbologies() {
    QStringList names;
    for (const Symbology& s : Symbologies)
        names << QString::fromLatin1(s.name);
    return names;
}

// Checks run in order: unknown symbology, empty data, failed allocation, failed encoding. The
// first failure returns a drawing with only error set, though twoDimensional is already filled
// once the name is known. The deleter frees the zint symbol on every return.
BarcodeDrawing encodeBarcode(const QString& symbology, const QString& data, bool showText) {
    BarcodeDrawing drawing;
    const Symbology* kind = findSymbology(symbology);
    if (!kind) {
        drawing.error = QStringLiteral("바코드 종류 '%1'을(를) 알 수 없습니다").arg(symbology);
        return drawing;
    }
    drawing.twoDimensional = kind->twoDimensional;
    const QByteArray utf8 = data.toUtf8();
    if (utf8.isEmpty()) {
        drawing.error = QStringLiteral("바코드 데이터가 비어 있습니다");
        return drawing;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        drawing.error = QStringLiteral("메모리가 부족합니다");
        return drawing;
    }
    symbol->symbology = kind->id;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText && !kind->twoDimensional ? 1 : 0;
    // Scale 1 keeps the vector output in the symbol's own units, which BarcodeDrawing::size and
    // paintBarcode rely on.
    symbol->scale = 1;
    if (kind->id == BARCODE_QRCODE) symbol->option_1 = 2; // error correction M
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // Only results at or above ZINT_ERROR fail, so zint warnings still give a drawing; errtxt is
    // read while the symbol is alive, with a fixed message when zint left it empty.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        drawing.error = QString::fromUtf8(symbol->errtxt);
        if (drawing.error.isEmpty()) drawing.error = QStringLiteral("바코드를 만들 수 없습니다");
        return drawing;
    }
    const zint_vector* v = symbol->vector;
    drawing.size = QSizeF(v->width, v->height);
    // zint returns singly linked lists, each copied in order; a circle with a nonzero colour is
    // flagged as background, which paintBarcode fills white.
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        drawing.bars.append(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_circle* c = v->circles; c; c = c->next)
        drawing.circles.append({QPointF(c->x, c->y), c->diameter, c->width, c->colour != 0});
    for (const zint_vector_string* s = v->strings; s; s = s->next)
        drawing.texts.append({QPointF(s->x, s->y), s->fsize, s->halign,
                              QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    return drawing;
}

namespace {

// The encoder's reason, as large as lets it fit the frame, on a white ground so the cross does not
// hide it. The text is laid out at a large reference size and scaled, so tiny painter units (the
// report paints in millimetres) keep exact proportions.
void paintBarcodeError(QPainter& painter, const QRectF& target, const QString& reason) {
    if (reason.isEmpty() || target.width() <= 0 || target.height() <= 0) return;
    const QString text = QStringLiteral("바코드 오류: ") + reason;
    const QRectF room = target.adjusted(target.width() * 0.05, target.height() * 0.05, -target.width() * 0.05,
                                        -target.height() * 0.05);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The first scale lets three 100-pixel lines fill the height, and each try shrinks it by 15%,
    // up to 60 tries. The wrap width is room.width() / scale, so lines grow longer as the scale
    // drops. Example: a room 30 high starts at 0.1, and a text that first fits on the third try
    // ends at 0.1 × 0.85² ≈ 0.072. When nothing fits, scale ends one step below the last tried.
    double scale = room.height() / 300;
    QRectF needed;
    for (int i = 0; i < 60; ++i, scale *= 0.85) {
        needed = metrics.boundingRect(QRectF(0, 0, room.width() / scale, 1e9), flags, text);
        if (needed.width() * scale <= room.width() && needed.height() * scale <= room.height()) break;
    }
    const QRectF box(0, 0, room.width() / scale, room.height() / scale);
    painter.save();
    painter.translate(room.topLeft());
    painter.scale(scale, scale);
    painter.setFont(font);
    // Only the laid-out text's box is whitened, so the cross stays visible around it.
    const QRectF used = metrics.boundingRect(box, flags, text);
    painter.fillRect(used, Qt::white);
    painter.setPen(QPen(Qt::red, 0));
    painter.drawText(box, flags, text);
    painter.restore();
}

} // namespace

void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeDrawing& drawing,
                  const QColor& color) {
    painter.save();
    // An empty size also takes this branch, which keeps the divisions below from dividing by zero.
    if (!drawing.ok() || drawing.size.isEmpty()) {
        painter.setPen(QPen(Qt::red, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
        painter.drawLine(target.topLeft(), target.bottomRight());
        painter.drawLine(target.topRight(), target.bottomLeft());
        paintBarcodeError(painter, target, drawing.error);
        painter.restore();
        return;
    }
    double sx = target.width() / drawing.size.width();
    double sy = target.height() / drawing.size.height();
    QPointF origin = target.topLeft();
    // Example: a 21×21 symbol in a 40×20 target gives sx = sy = 20/21 and shifts the code 10 to
    // the right to centre it.
    if (drawing.twoDimensional) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((target.width() - drawing.size.width() * sx) / 2,
                          (target.height() - drawing.size.height() * sy) / 2);
    }
    painter.translate(origin);
    painter.scale(sx, sy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF& bar : drawing.bars)
        painter.drawRect(bar);
    for (const auto& c : drawing.circles) {
        painter.setBrush(c.background ? QColor(Qt::white) : color);
        painter.drawEllipse(c.centre, c.diameter / 2, c.diameter / 2);
    }
    if (!drawing.texts.isEmpty()) {
        // Text keeps its proportions even when the bars are stretched.
        painter.scale(1 / sx, 1 / sy);
        painter.setPen(color);
        for (const auto& t : drawing.texts) {
            QFont font(QStringLiteral("DejaVu Sans"));
            // The font is set at ten times the symbol's size and the painter scaled by sy/10, so
            // text height follows only the vertical scale. Positions are multiplied by sx and sy
            // by hand because the stretch was undone. Example: fontSize 7 with sy 0.5 gives a
            // 70-pixel font drawn 3.5 painter units high.
            font.setPixelSize(std::max(1, int(std::lround(t.fontSize * 10))));
            painter.save();
            painter.translate(t.position.x() * sx, t.position.y() * sy);
            painter.scale(sy / 10, sy / 10);
            painter.setFont(font);
            const double w = QFontMetricsF(font).horizontalAdvance(t.text);
            // Alignment 1 starts the text at the point, 2 ends it there, any other value centres
            // it; y 0 is the baseline.
            const double x = t.alignment == 1 ? 0 : t.alignment == 2 ? -w : -w / 2;
            painter.drawText(QPointF(x, 0), t.text);
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace output::report
