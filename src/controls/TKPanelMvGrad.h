#pragma once

// A panel filled with a two-colour gradient that can drag itself or its parent window. Placed over the
// whole client area of a borderless dialog with MoveWho = mwParent, it lets the user move the dialog by its
// background: a dotted frame follows the pointer and the dialog moves there when the button is released.

#include "controls/ControlTypes.h"
#include "controls/TCustomPanel.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class DragFrameOverlay;

class TKPanelMvGrad : public TCustomPanel {
    Q_OBJECT
public:
    explicit TKPanelMvGrad(QWidget* parent = nullptr);
    ~TKPanelMvGrad() override;

    TMoveWho MoveWho() const { return FMoveWho; }
    void setMoveWho(TMoveWho value);
    QColor BeginColor() const { return FBeginColor; }
    void setBeginColor(const QColor& value);
    QColor EndColor() const { return FEndColor; }
    void setEndColor(const QColor& value);
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void setGradientStyle(TGradientStyle value);

    // Drag state, for callers that want to know whether a drag is under way and where its frame is.
    bool isDragging() const { return FPressed; }
    QRect dragFrame() const { return FDragFrame; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* moveTarget();
    void endDrag();
    void paintCaption(QPainter& painter);
    void paintBevels(QPainter& painter);

    TMoveWho FMoveWho = mwNone;
    QColor FBeginColor{0, 128, 128};
    QColor FEndColor{0, 128, 0};
    TGradientStyle FGradientStyle = gsVertical;

    QImage FBitmap; // off-screen surface, resized to the panel on every painting

    bool FPressed = false;
    QPoint FPressPoint;   // global pointer position at the press
    QPoint FCurrentPoint; // latest global pointer position
    QRect FStartBounds;   // the moved object's bounds at the press
    QRect FDragFrame;
    QPointer<DragFrameOverlay> FOverlay;
};
