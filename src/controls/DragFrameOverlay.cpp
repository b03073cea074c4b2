/*
 * Draws the drag frame as a widget whose mask is cut down to its one-pixel outline and whose whole
 * surface is filled with a two-by-two black and white checker. showFrame places and raises it, and
 * each resize rebuilds the mask, so only the border pixels ever show.
 */
#include "controls/DragFrameOverlay.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>

namespace {

QBrush checkerBrush() {
    QPixmap tile(2, 2);
    tile.fill(Qt::white);
    QPainter p(&tile);
    p.fillRect(0, 0, 1, 1, Qt::black);
    p.fillRect(1, 1, 1, 1, Qt::black);
    return QBrush(tile);
}

} // namespace

DragFrameOverlay::DragFrameOverlay(QWidget* host)
    : QWidget(host, host ? Qt::Widget
                         : Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void DragFrameOverlay::showFrame(const QRect& frame) {
    setGeometry(frame);
    if (!isVisible()) show();
    raise();
}

void DragFrameOverlay::resizeEvent(QResizeEvent*) {
    const QRect outer = rect();
    QRegion outline(outer);
    // A frame two pixels or less across has no inside to cut away, so the whole rectangle stays in
    // the mask.
    if (outer.width() > 2 && outer.height() > 2) outline -= QRegion(outer.adjusted(1, 1, -1, -1));
    setMask(outline);
}

void DragFrameOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), checkerBrush());
}
