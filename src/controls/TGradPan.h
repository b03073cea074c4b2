#pragma once

// A gradient strip, the title bar of the program's borderless dialogs. Unless Moveable is set it takes no
// mouse input at all: a press on it neither clicks anything nor reaches the dialog's dragging background.
// With Moveable set it can be dragged by its middle and sized by its edges like a window inside its parent.

#include "controls/ControlTypes.h"
#include "controls/GradientMath.h"
#include "controls/TCustomPanel.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class TGradPan : public TCustomPanel {
    Q_OBJECT
public:
    explicit TGradPan(QWidget* parent = nullptr);

    TBackGroundEffect BackGroundEffect() const { return FBackGroundEffect; }
    void setBackGroundEffect(TBackGroundEffect value);
    QColor ColorStart() const { return FColorStart; }
    void setColorStart(const QColor& value);
    QColor ColorEnd() const { return FColorEnd; }
    void setColorEnd(const QColor& value);
    QColor ColorShadow() const { return FColorShadow; }
    void setColorShadow(const QColor& value);
    TTextEffect TextEffect() const { return FTextEffect; }
    void setTextEffect(TTextEffect value);
    TTextRotation TextRotation() const { return FTextRotation; }
    void setTextRotation(TTextRotation value);
    TVertAlign VertAlign() const { return FVertAlign; }
    void setVertAlign(TVertAlign value);
    // Picture of the image effects; a null image counts as empty.
    const QImage& Bitmap() const { return FBitmap; }
    void setBitmap(const QImage& value);
    bool Ctl3D() const { return FCtl3D; }
    void setCtl3D(bool value);
    bool Moveable() const { return FMoveable; }
    void setMoveable(bool value);

    // What a pointer at `pos` (panel coordinates) would grab.
    controls::GradPanHit hitTest(QPoint pos) const;

    static QImage defaultBitmap(); // 50 by 50, white with a one-pixel black outline

signals:
    // Raised whenever the panel moves, before the move is handled further.
    void OnPanelMove(TGradPan* sender);

protected:
    void paintEvent(QPaintEvent*) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintText(QPainter& painter);
    void paintBevels(QPainter& painter);
    void updateCursor(QPoint pos);

    TBackGroundEffect FBackGroundEffect = bdVertIn;
    QColor FColorStart{0, 128, 128};
    QColor FColorEnd{255, 255, 255};
    QColor FColorShadow{128, 128, 128};
    TTextEffect FTextEffect = teShadow;
    TTextRotation FTextRotation = trNone;
    TVertAlign FVertAlign = vlCenter;
    QImage FBitmap;
    bool FCtl3D = false;
    bool FMoveable = false;

    bool FPressed = false;
    controls::GradPanHit FPressHit = controls::GradPanHit::Nowhere;
    QPoint FPressPoint; // global
    QRect FPressGeometry;
};
