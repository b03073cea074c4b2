/*
 * A sheet finds its page control by walking up its parents, and counts that control only while it
 * lists the sheet as a page. Caption, image index and tab colours are kept locally and passed on
 * to that control when there is one. Bevel and border settings become equal contents margins
 * through realign, and painting fills the sheet in the page control's Color.
 */
#include "controls/TCustomTabSheetes.h"

#include "controls/ColouredTabBar.h"
#include "controls/GradientPaint.h"
#include "controls/TCustomPageControles.h"

#include <QApplication>
#include <QPainter>

using namespace controls;

TCustomTabSheetes::TCustomTabSheetes(QWidget* parent)
    : QWidget(parent)
    , FTabColor(QApplication::palette().color(QPalette::Button)) {}

TCustomTabSheetes::TCustomTabSheetes(const QString& caption, TCustomPageControles* pageControl)
    : TCustomTabSheetes(static_cast<QWidget*>(nullptr)) {
    FCaption = caption;
    if (pageControl) pageControl->addSheet(this);
}

TCustomPageControles* TCustomTabSheetes::PageControl() const {
    // The search stops at the first TCustomPageControles ancestor: if that control does not list
    // the sheet as a page, the answer is nullptr rather than a search further up.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* control = qobject_cast<TCustomPageControles*>(w))
            return control->indexOf(const_cast<TCustomTabSheetes*>(this)) >= 0 ? control : nullptr;
    }
    return nullptr;
}

int TCustomTabSheetes::PageIndex() const {
    TCustomPageControles* control = PageControl();
    return control ? control->indexOf(const_cast<TCustomTabSheetes*>(this)) : -1;
}

void TCustomTabSheetes::repaintOwner() {
    if (TCustomPageControles* control = PageControl()) {
        // Repaints the tab bar and the control; a sheet with no page control repaints nothing.
        control->tabBar()->update();
        control->update();
    }
}

void TCustomTabSheetes::setTabColor(const QColor& value) {
    FTabColor = value;
    repaintOwner();
}

void TCustomTabSheetes::setTabFontColor(const QColor& value) {
    FTabFontColor = value;
    repaintOwner();
}

QString TCustomTabSheetes::Caption() const {
    const int index = PageIndex();
    // Once on a page the control's tab text is what is reported, so a setTabText made on the
    // control directly shows here; FCaption only serves while the sheet is off any page.
    return index >= 0 ? PageControl()->tabText(index) : FCaption;
}

void TCustomTabSheetes::setCaption(const QString& value) {
    // FCaption is updated even on a page, so the caption still holds the latest value if the sheet
    // later leaves.
    FCaption = value;
    const int index = PageIndex();
    if (index >= 0) PageControl()->setTabText(index, value);
}

void TCustomTabSheetes::setImageIndex(int value) {
    FImageIndex = value;
    if (TCustomPageControles* control = PageControl()) {
        // The tab bar recomputes its geometry as well as repainting, since the image shown in the
        // tab changes.
        control->tabBar()->updateGeometry();
        control->tabBar()->update();
    }
}

void TCustomTabSheetes::setBorderWidth(int value) {
    FBorderWidth = qMax(0, value);
    realign();
}

void TCustomTabSheetes::realign() {
    // The bevel and border inset becomes the margin on all four sides, keeping child layouts
    // inside the painted frame.
    const int inset = bevelledAreaInset(FBevelOuter, FBevelInner, FBevelWidth, FBorderWidth);
    setContentsMargins(inset, inset, inset, inset);
    update();
}

void TCustomTabSheetes::paintEvent(QPaintEvent*) {
    TCustomPageControles* control = PageControl();
    // The fill follows the page control's Color, falling back to the palette Window colour while
    // the sheet is on no page.
    const QColor colour = control ? control->Color() : palette().color(QPalette::Window);
    QPainter painter(this);
    paintBevelledArea(painter, rect(), colour, FBevelOuter, FBevelInner, FBevelWidth, FBorderWidth,
                      palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

TTabSheetes::TTabSheetes(QWidget* parent)
    : TCustomTabSheetes(parent) {}

TTabSheetes::TTabSheetes(const QString& caption, TCustomPageControles* pageControl)
    : TCustomTabSheetes(caption, pageControl) {}

void TTabSheetes::setBevelInner(TPanelBevel value) {
    FBevelInner = value;
    realign();
}

void TTabSheetes::setBevelOuter(TPanelBevel value) {
    FBevelOuter = value;
    realign();
}

void TTabSheetes::setBevelWidth(int value) {
    // Clamped to at least 1, as in the panel.
    FBevelWidth = qMax(1, value);
    realign();
}
