#pragma once

// A page control whose tabs are painted in the colours of their pages (TCustomTabSheetes::TabColor and
// TabFontColor), in one or several rows, with an optional image list. Every change of page the user asks
// for (mouse or keyboard) first asks OnChangingToTab and then the ordinary OnChanging check; either can
// refuse it. Changes made in code (setCurrentIndex, setCurrentWidget) are never asked about.

#include "controls/ControlTypes.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QTabWidget>

#include <functional>

class ColouredTabBar;
class TCustomTabSheetes;

class TCustomPageControles : public QTabWidget {
    Q_OBJECT
public:
    using ChangingToTabHandler =
        std::function<void(TCustomPageControles* sender, int tabIndex, bool& allowChange)>;
    using ChangingHandler = std::function<void(TCustomPageControles* sender, bool& allowChange)>;

    explicit TCustomPageControles(QWidget* parent = nullptr);

    void setOnChangingToTab(ChangingToTabHandler handler) { FOnChangingToTab = std::move(handler); }
    void setOnChanging(ChangingHandler handler) { FOnChanging = std::move(handler); }

    // Index of the tab last pressed with the left button (-1 before any press or when it was off the tabs).
    int lastPressedTab() const { return FLastPressedTab; }

    // A change of page on the user's behalf: refused when the index is not another tab or a handler
    // refuses; otherwise the page changes and Change is emitted. Answers whether the page changed.
    bool requestChange(int index);

    // Appends a sheet under its caption and image index.
    int addSheet(TCustomTabSheetes* sheet);
    TCustomTabSheetes* sheet(int index) const;

    // Image list of the tabs; an empty list means none. All images are expected to share one size.
    void setImages(const QList<QPixmap>& images);
    const QList<QPixmap>& Images() const { return FImages; }
    QSize imageSize() const;

    bool MultiLine() const { return FMultiLine; }
    void setMultiLine(bool value);
    QColor Color() const { return FColor; }
    void setColor(const QColor& value);
    int BorderWidth() const { return FBorderWidth; }
    void setBorderWidth(int value);

    ColouredTabBar* colouredTabBar() const { return FTabBar; }

signals:
    // After a page change the user asked for and the handlers allowed.
    void Change(int index);

protected:
    // Whether the page may change to tab `index`: OnChangingToTab, then the ordinary check.
    virtual bool CanChange(int index);
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void tabInserted(int index) override;

    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvNone;
    int FBevelWidth = 1;

private:
    friend class ColouredTabBar;
    int nextEnabledTab(int from, int step, bool wrap) const;

    ColouredTabBar* FTabBar;
    ChangingToTabHandler FOnChangingToTab;
    ChangingHandler FOnChanging;
    int FLastPressedTab = -1;
    QList<QPixmap> FImages;
    bool FMultiLine = true;
    QColor FColor;
    int FBorderWidth = 0;
};

// The page control with bevels around its page area.
class TPageControles : public TCustomPageControles {
    Q_OBJECT
public:
    explicit TPageControles(QWidget* parent = nullptr);

    TPanelBevel BevelInner() const { return FBevelInner; }
    void setBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void setBevelOuter(TPanelBevel value);
    int BevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int value);
};
