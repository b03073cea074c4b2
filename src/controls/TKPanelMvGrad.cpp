/*
 * Paints into an off-screen image (panel colour, gradient, caption, bevels) and copies it to the
 * panel in one draw. A left press while MoveWho names a target records the pointer and the
 * target's bounds and shows a DragFrameOverlay; moves only shift that frame; the release moves the
 * target by the total pointer offset. endDrag is where the drag state and overlay are dropped,
 * both at release and when MoveWho turns to mwNone mid-drag.
 */
#include "controls/TKPanelMvGrad.h"

#include "controls/DragFrameOverlay.h"
#include "controls/GradientPaint.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace controls;

TKPanelMvGrad::TKPanelMvGrad(QWidget* parent)
    : TCustomPanel(parent) {}

TKPanelMvGrad::~TKPanelMvGrad() {
    // The overlay may have no parent (a frame on the screen), so the panel deletes it itself; the
    // QPointer gives null if it is already gone.
    delete FOverlay.data();
}

void TKPanelMvGrad::setMoveWho(TMoveWho value) {
    FMoveWho = value;
    // Ending the drag here hides the frame, and the later release finds FPressed false and moves
    // nothing.
    if (value == mwNone && FPressed) endDrag();
}

void TKPanelMvGrad::setBeginColor(const QColor& value) {
    // Setting an equal value skips the repaint.
    if (value == FBeginColor) return;
    FBeginColor = value;
    update();
}

void TKPanelMvGrad::setEndColor(const QColor& value) {
    if (value == FEndColor) return;
    FEndColor = value;
    update();
}

void TKPanelMvGrad::setGradientStyle(TGradientStyle value) {
    if (value == FGradientStyle) return;
    FGradientStyle = value;
    update();
}

void TKPanelMvGrad::paintEvent(QPaintEvent*) {
    // A panel with no area paints nothing, which also avoids making a zero-sized image.
    if (width() <= 0 || height() <= 0) return;
    // The image is reallocated only when the size changes, but its contents are redrawn on every
    // paint.
    if (FBitmap.size() != size()) FBitmap = QImage(size(), QImage::Format_RGB32);
    {
        QPainter bp(&FBitmap);
        bp.fillRect(FBitmap.rect(), FColor);
        paintPanelGradient(bp, size(), FBeginColor, FEndColor, FGradientStyle);
        paintCaption(bp);
        paintBevels(bp);
    }
    QPainter(this).drawImage(0, 0, FBitmap);
}

void TKPanelMvGrad::paintCaption(QPainter& painter) {
    if (FCaption.isEmpty()) return;
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(FCaption);
    const int textHeight = fm.height();
    // One bevel width is counted per bevel present, the border not at all: with both bevels of
    // width 2, left-justified text starts at x = 4.
    const int b = (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
    int x = (width() - textWidth) / 2;
    if (FAlignment == taLeftJustify)
        x = b;
    else if (FAlignment == taRightJustify)
        x = width() - textWidth - b;
    // The caption is always centred vertically, whatever the alignment.
    const int y = (height() - textHeight) / 2;
    painter.setFont(font());
    painter.setPen(FFontColor);
    painter.drawText(QPoint(x, y + fm.ascent()), FCaption);
}

void TKPanelMvGrad::paintBevels(QPainter& painter) {
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    QRect rect = FBitmap.rect();
    if (FBevelOuter != bvNone) {
        const BevelColors c = bevelColors(FBevelOuter, highlight, shadow);
        // The rectangle returned by the outer frame is used, so the inner bevel is drawn just
        // inside it.
        rect = paintFrame3D(painter, rect, FBevelWidth, c.topLeft, c.bottomRight);
    }
    if (FBevelInner != bvNone) {
        const BevelColors c = bevelColors(FBevelInner, highlight, shadow);
        paintFrame3D(painter, rect, FBevelWidth, c.topLeft, c.bottomRight);
    }
}

QWidget* TKPanelMvGrad::moveTarget() {
    // mwParent on a panel with no parent gives no target, so presses then fall through to QWidget.
    if (FMoveWho == mwParent) return parentWidget();
    if (FMoveWho == mwSelf) return this;
    return nullptr;
}

void TKPanelMvGrad::mousePressEvent(QMouseEvent* event) {
    QWidget* target = moveTarget();
    // A press during a drag is passed on rather than restarting it.
    if (!target || event->button() != Qt::LeftButton || FPressed) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    FPressed = true;
    FPressPoint = FCurrentPoint = event->globalPosition().toPoint();
    // A window is framed on the screen; a control inside its parent, in the parent's coordinates.
    const bool onScreen = target->isWindow();
    FStartBounds = onScreen ? target->frameGeometry() : target->geometry();
    FDragFrame = FStartBounds;
    // Any overlay still left over is deleted before a new one is made, so there is only one frame
    // at a time.
    delete FOverlay.data();
    // The overlay uses the same coordinates as FStartBounds: a top-level widget for a window
    // framed on the screen, otherwise a child of the target's parent.
    FOverlay = new DragFrameOverlay(onScreen ? nullptr : target->parentWidget());
    FOverlay->showFrame(FDragFrame);
}

void TKPanelMvGrad::mouseMoveEvent(QMouseEvent* event) {
    if (!FPressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    FCurrentPoint = event->globalPosition().toPoint();
    // The frame is the start bounds shifted by the whole offset since the press.
    FDragFrame = FStartBounds.translated(FCurrentPoint - FPressPoint);
    if (FOverlay) FOverlay->showFrame(FDragFrame);
}

void TKPanelMvGrad::mouseReleaseEvent(QMouseEvent* event) {
    if (!FPressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    FCurrentPoint = event->globalPosition().toPoint();
    const QPoint offset = FCurrentPoint - FPressPoint;
    // The target is read again at release from the current MoveWho.
    QWidget* target = moveTarget();
    endDrag();
    // Moved without hiding first: hiding a dialog would end its modal loop, and the frame already showed
    // where it goes.
    if (target && !offset.isNull()) target->move(target->pos() + offset);
}

void TKPanelMvGrad::endDrag() {
    FPressed = false;
    if (FOverlay) {
        FOverlay->hide();
        // The overlay is hidden at once and destroyed later by the event loop; clearing the
        // pointer keeps the destructor and the next press from touching it.
        FOverlay->deleteLater();
        FOverlay = nullptr;
    }
}
