#pragma once

// A page of TCustomPageControles that carries the colours of its own tab.

#include "controls/ControlTypes.h"

#include <QColor>
#include <QWidget>

class TCustomPageControles;

class TCustomTabSheetes : public QWidget {
    Q_OBJECT
public:
    explicit TCustomTabSheetes(QWidget* parent = nullptr);
    // Creates the sheet and appends it to `pageControl` under `caption`.
    TCustomTabSheetes(const QString& caption, TCustomPageControles* pageControl);

    QColor TabColor() const { return FTabColor; }
    void setTabColor(const QColor& value);
    QColor TabFontColor() const { return FTabFontColor; }
    void setTabFontColor(const QColor& value);

    // The tab text; set before or after the sheet joins a page control.
    QString Caption() const;
    void setCaption(const QString& value);
    // Index into the page control's image list; default 0.
    int ImageIndex() const { return FImageIndex; }
    void setImageIndex(int value);

    int BorderWidth() const { return FBorderWidth; }
    void setBorderWidth(int value);

    // The page control holding this sheet, or nullptr.
    TCustomPageControles* PageControl() const;
    int PageIndex() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void repaintOwner();
    void realign();

    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvNone;
    int FBevelWidth = 1;

private:
    QColor FTabColor;
    QColor FTabFontColor{Qt::black};
    QString FCaption;
    int FImageIndex = 0;
    int FBorderWidth = 0;
};

// The sheet with bevels around its client area.
class TTabSheetes : public TCustomTabSheetes {
    Q_OBJECT
public:
    explicit TTabSheetes(QWidget* parent = nullptr);
    TTabSheetes(const QString& caption, TCustomPageControles* pageControl);

    TPanelBevel BevelInner() const { return FBevelInner; }
    void setBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TPanelBevel value);
    int BevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int value);
};
