#pragma once

// The ordinary panel properties shared by the decorated panels: caption and its alignment, colours,
// bevels and border. Every setter repaints; how they are drawn is the deriving panel's business.

#include "controls/ControlTypes.h"

#include <QColor>
#include <QString>
#include <QWidget>

class TCustomPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomPanel(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void setBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TPanelBevel value);
    int BevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void setBorderWidth(int value);
    QString Caption() const { return FCaption; }
    void setCaption(const QString& value);
    QColor Color() const { return FColor; }
    void setColor(const QColor& value);
    QColor FontColor() const { return FFontColor; }
    void setFontColor(const QColor& value);

protected:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    QString FCaption;
    QColor FColor;
    QColor FFontColor{Qt::black};
};
