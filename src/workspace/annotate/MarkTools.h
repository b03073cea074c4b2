#pragma once

#include "workspace/annotate/MarkCanvas.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QActionGroup;

namespace workspace::annotate {

// What the user sees of a tool: its name, the single key that chooses it in edit mode and its icon.
struct ToolInfo {
    Tool tool;
    const char* objectName; // "toolPen"
    QString caption;        // "펜"
    QKeySequence key;
};

const QList<ToolInfo>& toolInfos();
const ToolInfo& toolInfo(Tool tool);
// Tooltip with the key, as "사각형 (R)".
QString toolTipOf(const ToolInfo& info);
// The shipped icon of a tool, drawn in the palette's text colour.
QIcon toolIcon(Tool tool);

// Icons of the edit-mode command and of pinning a picture to the screen.
QIcon editModeIcon();
QIcon pinIcon();

// One checkable action per tool in an exclusive group; an action's data is its tool's number.
QActionGroup* makeToolActions(QObject* parent);
Tool toolOf(const QAction* action);

} // namespace workspace::annotate
