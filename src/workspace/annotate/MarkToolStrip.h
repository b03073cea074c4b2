#pragma once

#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkStyle.h"

#include <QFrame>
#include <QHash>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QToolButton;

namespace workspace::annotate {

// The small floating strip over a page in edit mode: the tools, the style of new (or the selected)
// marks, undo, redo, delete, and the two ways out ("적용" keeps the marks in the picture for good,
// "완료" leaves them editable).
class MarkToolStrip : public QFrame {
    Q_OBJECT
public:
    explicit MarkToolStrip(QWidget* page);

    void setTool(Tool tool);
    void setStyle(const MarkStyle& style); // shows it, without signals
    void setHistory(bool canUndo, bool canRedo, bool canDelete);
    QAbstractButton* toolButton(Tool tool) const { return tools_.value(int(tool)); }

    // Keeps the strip at the top right corner of its page.
    void place();

signals:
    void toolChosen(workspace::annotate::Tool tool);
    void styleChosen(const workspace::annotate::MarkStyle& style);
    void undoClicked();
    void redoClicked();
    void deleteClicked();
    void applyClicked();
    void doneClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void emitStyle();
    void showColour(const QColor& colour);

    QHash<int, QAbstractButton*> tools_;
    QButtonGroup* toolGroup_;
    QToolButton* colourButton_;
    QSpinBox* width_;
    QSpinBox* opacity_;
    QSpinBox* fontSize_;
    QCheckBox* filled_;
    QToolButton* undo_;
    QToolButton* redo_;
    QToolButton* delete_;
    MarkStyle style_;
    bool showing_ = false;
};

} // namespace workspace::annotate
