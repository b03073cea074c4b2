#pragma once

#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;

namespace workspace {
class ImagePage;
class ImageView;
class ImageWorkspace;
} // namespace workspace

namespace workspace::annotate {

class MarkDocument;
class MarkToolStrip;

// The edit mode of the active image page. While it is on, the pointer draws marks on the page instead
// of dragging the selection band, and the tool strip stands above the page's picture; leaving it gives
// the page its ordinary behaviour back, scrolled where it was. Marks stay editable until the page is saved or
// they are applied.
class MarkEditor : public QObject {
    Q_OBJECT
public:
    // `settingsFile`: the INI file that remembers the last style chosen.
    MarkEditor(ImageWorkspace& pages, QString settingsFile, QObject* parent = nullptr);
    ~MarkEditor() override;

    bool isActive() const { return active_ && !page_.isNull(); }
    // Edit mode on the active page; false when there is no page or its picture is empty.
    bool enter();
    // Leaves edit mode, keeping the marks editable ("완료", Esc).
    void leave();
    // Makes the marks part of the picture and leaves edit mode ("적용").
    void applyAndLeave();
    // On when off, off when on (Ctrl+E, the pop-up menu item).
    void toggle();

    ImagePage* page() const;
    MarkCanvas* canvas() const;
    MarkToolStrip* strip() const;
    MarkDocument* document() const;
    const MarkStyle& style() const { return style_; }

    Tool tool() const { return tool_; }
    void setTool(Tool tool);
    // One checkable action per tool, enabled while edit mode is on (their keys are single letters).
    QActionGroup* toolActions() const { return toolActions_; }
    void setStyle(const MarkStyle& style);
    void undo();
    void redo();
    void deleteSelected();
    // Crops the page to `pictureArea` or scales it by `percent`, marks and all, as one undo step.
    void cropTo(const QRect& pictureArea);
    void resizeBy(int percent);

signals:
    void activeChanged(bool active);

private:
    void refreshStrip();
    void escape();
    void pickColour(const QColor& colour);
    void followSize();
    void offerSavedMarks(ImageView* view, MarkDocument* doc);

    ImageWorkspace& pages_;
    QString settingsFile_;
    MarkStyle style_;
    Tool tool_ = Tool::Pen;
    Tool beforeEyedropper_ = Tool::Pen;
    QList<QColor> recent_;
    QPointer<ImagePage> page_;
    QPointer<MarkCanvas> canvas_;
    QPointer<MarkToolStrip> strip_;
    QList<QPointer<QAction>> keys_;
    QActionGroup* toolActions_;
    bool active_ = false;
};

} // namespace workspace::annotate
