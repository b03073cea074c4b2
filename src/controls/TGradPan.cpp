/*
 * Paints a title strip in layers: the panel colour, the strip background for the chosen effect
 * inset by the image margin, one pass of the caption per text-effect stroke, then the bevels. With
 * Moveable set, hitTest classifies the pointer against the panel's edges; a left press stores the
 * hit, the global pointer position and the geometry, and each later move rebuilds the geometry
 * from those three and the total pointer offset rather than adding up small steps. Every mouse
 * press, move, release, double-click, wheel and context-menu event is accepted here, so none
 * reaches the parent.
 */
#include "controls/TGradPan.h"

#include "controls/GradientPaint.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace controls;

namespace {

bool isImageEffect(TBackGroundEffect effect) {
    // Only these two effects draw FBitmap, which is why setBitmap repaints only while one of them
    // is chosen.
    return effect == bdStretchImage || effect == bdTileImage;
}

Qt::CursorShape cursorFor(GradPanHit hit) {
    // Corners get the diagonal cursor of their direction and edges the horizontal or vertical one;
    // Caption and Nowhere fall through to the arrow.
    switch (hit) {
    case GradPanHit::TopLeft:
    case GradPanHit::BottomRight:
        return Qt::SizeFDiagCursor;
    case GradPanHit::TopRight:
    case GradPanHit::BottomLeft:
        return Qt::SizeBDiagCursor;
    case GradPanHit::Left:
    case GradPanHit::Right:
        return Qt::SizeHorCursor;
    case GradPanHit::Top:
    case GradPanHit::Bottom:
        return Qt::SizeVerCursor;
    case GradPanHit::Caption:
    case GradPanHit::Nowhere:
        break;
    }
    return Qt::ArrowCursor;
}

// Draws one line of text hanging from (x, y) as the placement rules describe: unturned text has its top
// at y; turned text has the ascent side of its line box at x.
void drawPlacedText(QPainter& painter, const QFontMetrics& fm, const QString& text, int x, int y,
                    TextAnchor anchor, TTextRotation rotation) {
    const int advance = fm.horizontalAdvance(text);
    // The anchor shifts the text back along its own line: End by the whole advance, the middle
    // case by half, so an advance of 60 centred starts at -30.
    const int start = anchor == TextAnchor::Start ? 0 : anchor == TextAnchor::End ? -advance : -advance / 2;
    painter.save();
    // Translating before rotating makes the quarter turn pivot on (x, y), so the anchor point
    // stays put for turned text.
    painter.translate(x, y);
    if (rotation == TrUp)
        painter.rotate(-90);
    else if (rotation == TrDown)
        painter.rotate(90);
    // The baseline sits one ascent below the anchor line, which puts the top of the line box on
    // it.
    painter.drawText(QPoint(start, fm.ascent()), text);
    painter.restore();
}

} // namespace

TGradPan::TGradPan(QWidget* parent)
    : TCustomPanel(parent)
    , FBitmap(defaultBitmap()) {}

QImage TGradPan::defaultBitmap() {
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintFrame3D(p, image.rect(), 1, Qt::black, Qt::black);
    return image;
}

void TGradPan::setBackGroundEffect(TBackGroundEffect value) {
    FBackGroundEffect = value;
    update();
}

void TGradPan::setColorStart(const QColor& value) {
    FColorStart = value;
    update();
}

void TGradPan::setColorEnd(const QColor& value) {
    FColorEnd = value;
    update();
}

void TGradPan::setColorShadow(const QColor& value) {
    FColorShadow = value;
    update();
}

void TGradPan::setTextEffect(TTextEffect value) {
    FTextEffect = value;
    update();
}

void TGradPan::setTextRotation(TTextRotation value) {
    FTextRotation = value;
    update();
}

void TGradPan::setVertAlign(TVertAlign value) {
    FVertAlign = value;
    update();
}

void TGradPan::setBitmap(const QImage& value) {
    FBitmap = value;
    if (isImageEffect(FBackGroundEffect)) update();
}

void TGradPan::setCtl3D(bool value) {
    FCtl3D = value;
    update();
}

void TGradPan::setMoveable(bool value) {
    FMoveable = value;
    // Changing Moveable drops any drag under way; mouse tracking lets the cursor follow the
    // pointer with no button held, and turning it off removes any resize cursor.
    FPressed = false;
    setMouseTracking(value);
    if (!value) unsetCursor();
    update();
}

GradPanHit TGradPan::hitTest(QPoint pos) const {
    return gradPanHitTest(pos.x(), pos.y(), width(), height(), FMoveable);
}

void TGradPan::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), FColor);
    const int margin = imageMargin(FCtl3D, FBevelWidth, FBorderWidth);
    paintStripBackground(painter, size(), FBackGroundEffect, FColorStart, FColorEnd, FBitmap, margin);
    paintText(painter);
    paintBevels(painter);
}

void TGradPan::paintText(QPainter& painter) {
    if (FCaption.isEmpty()) return;
    const QFontMetrics fm(font());
    // e is the frame thickness handed to placement (border plus one bevel width) and t the height
    // of one text line.
    const int e = FBorderWidth + FBevelWidth;
    const int t = fm.height();
    const TextPlacement at =
        gradPanTextPosition(FTextRotation, FAlignment, FVertAlign, width(), height(), e, t);
    // Strokes are drawn in the order textEffectStrokes gives, each over the earlier, offset by its
    // dx and dy; its ink picks the shadow colour, plain black or the font colour.
    for (const TextStroke& stroke : textEffectStrokes(FTextEffect)) {
        painter.setPen(stroke.ink == TextStroke::Shadow  ? FColorShadow
                       : stroke.ink == TextStroke::Black ? QColor(Qt::black)
                                                         : FFontColor);
        drawPlacedText(painter, fm, FCaption, at.x + stroke.dx, at.y + stroke.dy, at.anchor, FTextRotation);
    }
}

void TGradPan::paintBevels(QPainter& painter) {
    // Bevels here use fixed white and grey rather than the palette.
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QRect whole = rect();
    if (FBevelOuter != bvNone) {
        const BevelColors c = bevelColors(FBevelOuter, white, grey);
        paintFrame3D(painter, whole, FBevelWidth, c.topLeft, c.bottomRight);
    }
    if (FBevelInner == bvNone) return;
    // Without an outer bevel the inner one still starts one pixel in; with BevelWidth 2 and
    // BorderWidth 3 and an outer bevel, the inner frame sits 5 pixels in.
    const int outer = FBevelOuter != bvNone ? FBevelWidth : 1;
    // The border band is painted in the panel colour only with Ctl3D; otherwise the background
    // painted earlier shows through there.
    if (FCtl3D && FBorderWidth > 0)
        paintFrame3D(painter, whole.adjusted(outer, outer, -outer, -outer), FBorderWidth, FColor, FColor);
    const int inset = outer + FBorderWidth;
    const BevelColors c = bevelColors(FBevelInner, white, grey);
    paintFrame3D(painter, whole.adjusted(inset, inset, -inset, -inset), FBevelWidth, c.topLeft,
                 c.bottomRight);
}

void TGradPan::moveEvent(QMoveEvent* event) {
    // Emitted before the base class handles the move, on every move, including those made by
    // dragging.
    emit OnPanelMove(this);
    QWidget::moveEvent(event);
}

void TGradPan::updateCursor(QPoint pos) {
    setCursor(cursorFor(hitTest(pos)));
}

// Without Moveable every press is taken and dropped here, so it never reaches the widget underneath.
void TGradPan::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Presses other than the left button, and any press while Moveable is off, are swallowed
    // without starting a drag; a press that hits Nowhere starts none either.
    if (!FMoveable || event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    FPressHit = hitTest(pos);
    if (FPressHit == GradPanHit::Nowhere) return;
    FPressed = true;
    // Global coordinates are kept because the panel itself moves during the drag, which would
    // shift any position taken in its own coordinates.
    FPressPoint = event->globalPosition().toPoint();
    FPressGeometry = geometry();
}

void TGradPan::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!FMoveable) return;
    if (!FPressed) {
        updateCursor(event->position().toPoint());
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - FPressPoint;
    // The target comes from the press geometry, the hit part and the total offset, with
    // minimumSize passed in as the sizing limit.
    const QRect target = dragGeometry(FPressGeometry, FPressHit, delta, minimumSize());
    // An unchanged target is not applied, so no needless move or resize events, nor OnPanelMove,
    // are raised.
    if (target != geometry()) setGeometry(target);
}

void TGradPan::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only a left release ends the drag, as only a left press starts one.
    if (event->button() == Qt::LeftButton) FPressed = false;
}

void TGradPan::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double clicks, wheel turns and context-menu requests are taken and dropped like presses,
    // keeping them from the dialog beneath.
    event->accept();
}

void TGradPan::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void TGradPan::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}
