/*
 * Builds the shared look of borderless dialogs and places them on screen; each add function
 * creates its widget with the given widget as parent, sets it up and returns it so the caller can
 * add more settings.
 */
#include "output/DialogLook.h"

#include "controls/TGradPan.h"
#include "controls/TKPanelMvGrad.h"

#include <QGuiApplication>
#include <QScreen>

namespace output {

TKPanelMvGrad* addDraggingBackground(QWidget* dialog) {
    auto* panel = new TKPanelMvGrad(dialog);
    // The background takes the dialog's size at the moment of the call.
    panel->setGeometry(dialog->rect());
    panel->setMoveWho(mwParent);
    // Begin and end colours are the same, so the gradient shows as one flat colour.
    panel->setBeginColor(QColor(172, 205, 255));
    panel->setEndColor(QColor(172, 205, 255));
    panel->setGradientStyle(gsRectangle);
    return panel;
}

TGradPan* addTitleStrip(QWidget* parent, int x, int y, int width, int height) {
    auto* title = new TGradPan(parent);
    title->setGeometry(x, y, width, height);
    title->setBackGroundEffect(bdDown);
    title->setColorStart(QColor(255, 255, 128));
    title->setColorEnd(Qt::white);
    title->setTextEffect(tenone);
    title->setAlignment(taLeftJustify);
    return title;
}

void centreOnScreen(QWidget* dialog) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog->move(screen->geometry().center() - dialog->rect().center());
}

} // namespace output
