#pragma once

#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkStyle.h"

#include <QFrame>
#include <QHash>

class QAbstractButton;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace workspace::annotate {

// The strip above a page in edit mode: the tools, the style of new (or the selected) marks, undo,
// redo, delete, and the two ways out ("적용" keeps the marks in the picture for good, "완료" leaves
// them editable). It takes its place in the page's layout above the scroll box, so it never lies over
// the picture, and wraps its controls into more rows when the page is narrow.
class MarkToolStrip : public QFrame {
    Q_OBJECT
public:
    // `tools`: the editor's tool actions; each button shows and triggers one of them.
    MarkToolStrip(QWidget* page, QActionGroup* tools);
    ~MarkToolStrip() override;

    void setStyle(const MarkStyle& style); // shows it, without signals
    void setHistory(bool canUndo, bool canRedo, bool canDelete);
    // The colours chosen last, offered in the colour menu below the fixed ones.
    void setRecentColours(const QList<QColor>& colours);
    // Tells whether the style controls change the selected mark or only the marks drawn next.
    void setStyleTarget(bool selectedMark);
    QAbstractButton* toolButton(Tool tool) const { return tools_.value(int(tool)); }

signals:
    void styleChosen(const workspace::annotate::MarkStyle& style);
    void undoClicked();
    void redoClicked();
    void deleteClicked();
    void applyClicked();
    // A percentage from the size menu.
    void resizeChosen(int percent);
    void doneClicked();

private:
    void emitStyle();
    void showColour(const QColor& colour);
    void chooseColour(const QColor& colour);

    QHash<int, QAbstractButton*> tools_;
    QLabel* styleTarget_;
    QToolButton* colourButton_;
    QList<QAction*> recentActions_;
    QAction* moreColours_ = nullptr;
    QSpinBox* width_;
    QSpinBox* opacity_;
    QSpinBox* fontSize_;
    QCheckBox* filled_;
    QComboBox* textBox_;
    QCheckBox* outline_;
    QCheckBox* bold_;
    QFontComboBox* font_;
    QCheckBox* dashed_;
    QCheckBox* doubleHead_;
    QToolButton* undo_;
    QToolButton* redo_;
    QToolButton* delete_;
    MarkStyle style_;
    bool showing_ = false;
};

} // namespace workspace::annotate
