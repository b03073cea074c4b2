// Draws the program's icon once as SVG and as PNG files of the usual sizes, from the one set of
// shapes below, so the two never drift apart. Usage: app_icon OUTPUT_FOLDER
// Writes pixora.svg and pixora-<N>.png for N in 16, 24, 32, 48, 64, 128, 256.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// All shapes on a 256 x 256 canvas.
const QRectF kTile(16, 16, 224, 224);
// Corner radius for both drawPath's rounded rect and the SVG rect's rx.
constexpr double kTileRadius = 44;
// The gradient runs from this colour at the tile's top to kTileBottom at its bottom.
const QColor kTileTop(0x3b, 0x82, 0xf6);
const QColor kTileBottom(0x1e, 0x3a, 0x8a);
const QColor kBracket(0xff, 0xff, 0xff);
// With round caps each arm's end grows by half the width, 9 units.
constexpr double kBracketWidth = 18;
// The brackets sit on this frame's corners, from 60 to 196 on each axis.
const QRectF kFrame(60, 60, 136, 136);
// Each arm reaches this far from its corner, e.g. (60,60) to (60,104) and to (104,60).
constexpr double kBracketLength = 44;
const QPointF kLens(128, 128);
constexpr double kLensRadius = 30;
const QColor kLensColour(0xf9, 0x73, 0x16);

// Four open L shapes, each a moveTo and two lineTo calls, so the corners stay apart instead of
// joining into one closed outline. The order matches the SVG path in svg().
QPainterPath bracketsPath() {
    QPainterPath path;
    const double l = kBracketLength;
    const QRectF f = kFrame;
    path.moveTo(f.left(), f.top() + l);
    path.lineTo(f.left(), f.top());
    path.lineTo(f.left() + l, f.top());
    path.moveTo(f.right() - l, f.top());
    path.lineTo(f.right(), f.top());
    path.lineTo(f.right(), f.top() + l);
    path.moveTo(f.right(), f.bottom() - l);
    path.lineTo(f.right(), f.bottom());
    path.lineTo(f.right() - l, f.bottom());
    path.moveTo(f.left() + l, f.bottom());
    path.lineTo(f.left(), f.bottom());
    path.lineTo(f.left(), f.bottom() - l);
    return path;
}

// The order matters: the tile first, the brackets over it, then the lens over the centre. The pen
// is cleared before each filled shape so that neither gets an outline.
void paint(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(kTile.topLeft(), kTile.bottomLeft());
    fill.setColorAt(0, kTileTop);
    fill.setColorAt(1, kTileBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(kTile, kTileRadius, kTileRadius);
    QPen pen(kBracket, kBracketWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bracketsPath());
    p.setPen(Qt::NoPen);
    p.setBrush(kLensColour);
    p.drawEllipse(kLens, kLensRadius, kLensRadius);
}

// Builds the same shapes from the same constants. The path's M/V/H commands trace bracketsPath
// corner by corner, and the gradient's vertical line in userSpaceOnUse matches the QLinearGradient
// from the tile's top to its bottom. The first .arg fills %1 to %9 and the second fills %10 to %15
// in order. QColor::name gives "#rrggbb".
QString svg() {
    const QRectF f = kFrame;
    const double l = kBracketLength;
    auto n = [](double v) { return QString::number(v); };
    QString d;
    d += QStringLiteral("M%1 %2 V%3 H%4 ").arg(n(f.left()), n(f.top() + l), n(f.top()), n(f.left() + l));
    d += QStringLiteral("M%1 %2 H%3 V%4 ").arg(n(f.right() - l), n(f.top()), n(f.right()), n(f.top() + l));
    d += QStringLiteral("M%1 %2 V%3 H%4 ")
             .arg(n(f.right()), n(f.bottom() - l), n(f.bottom()), n(f.right() - l));
    d += QStringLiteral("M%1 %2 H%3 V%4").arg(n(f.left() + l), n(f.bottom()), n(f.left()), n(f.bottom() - l));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
               "256\">\n"
               "  <defs>\n"
               "    <linearGradient id=\"tile\" x1=\"0\" y1=\"%1\" x2=\"0\" y2=\"%2\" "
               "gradientUnits=\"userSpaceOnUse\">\n"
               "      <stop offset=\"0\" stop-color=\"%3\"/>\n"
               "      <stop offset=\"1\" stop-color=\"%4\"/>\n"
               "    </linearGradient>\n"
               "  </defs>\n"
               "  <rect x=\"%5\" y=\"%1\" width=\"%6\" height=\"%7\" rx=\"%8\" fill=\"url(#tile)\"/>\n"
               "  <path d=\"%9\" fill=\"none\" stroke=\"%10\" stroke-width=\"%11\" stroke-linecap=\"round\" "
               "stroke-linejoin=\"round\"/>\n"
               "  <circle cx=\"%12\" cy=\"%13\" r=\"%14\" fill=\"%15\"/>\n"
               "</svg>\n")
        .arg(n(kTile.top()), n(kTile.bottom()), kTileTop.name(), kTileBottom.name(), n(kTile.left()),
             n(kTile.width()), n(kTile.height()), n(kTileRadius), d)
        .arg(kBracket.name(), n(kBracketWidth), n(kLens.x()), n(kLens.y()), n(kLensRadius),
             kLensColour.name());
}

} // namespace

// Exits with 2 on a wrong argument count, 1 when any file cannot be written, and 0 once the SVG
// and all seven PNGs are saved.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_icon OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QFile file(out.filePath(QStringLiteral("pixora.svg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg().toUtf8()) < 0) return 1;
    file.close();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Filled transparent so the area outside the rounded tile stays clear in each PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Scales the 256-unit canvas down: at 16 pixels the factor is 0.0625, so the 44-unit
        // corner radius becomes 2.75 pixels.
        p.scale(size / 256.0, size / 256.0);
        paint(p);
        p.end();
        // A failed save stops the run, and files already written stay in place.
        if (!image.save(out.filePath(QStringLiteral("pixora-%1.png").arg(size)))) return 1;
    }
    return 0;
}
