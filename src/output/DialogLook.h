#pragma once

#include <QString>

class QWidget;
class TGradPan;
class TKPanelMvGrad;

namespace output {

// The look the program's borderless dialogs share: a gradient background that drags the window and
// a title strip across its top.
TKPanelMvGrad* addDraggingBackground(QWidget* dialog);
TGradPan* addTitleStrip(QWidget* parent, int x, int y, int width, int height);
// Places `dialog` in the middle of the primary screen.
void centreOnScreen(QWidget* dialog);

} // namespace output
