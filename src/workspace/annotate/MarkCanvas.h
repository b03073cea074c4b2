#pragma once

#include "workspace/annotate/Mark.h"
#include "workspace/annotate/MarkStyle.h"

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace workspace {
class ImageView;
}

namespace workspace::annotate {

class MarkDocument;

enum class Tool {
    Select,
    Pen,
    Line,
    Arrow,
    Rectangle,
    Ellipse,
    Highlighter,
    Text,
    Step,
    Pixelate,
    Blur,
    Eyedropper,
    Crop
};

// Lies over a page's image control while the page is edited and turns the pointer into marks.
// Pointer positions are converted by the control's zoom, so marks are kept in picture pixels.
// It paints only the selection frame: the marks themselves are part of the shown picture.
class MarkCanvas : public QWidget {
    Q_OBJECT
public:
    MarkCanvas(ImageView* view, MarkDocument* document);
    ~MarkCanvas() override;

    void setTool(Tool tool);
    Tool tool() const { return tool_; }
    // New marks take this style; the selected mark takes it too when `toSelected` is set.
    void setStyle(const MarkStyle& style, bool toSelected);
    const MarkStyle& style() const { return style_; }

    // The selected mark's id, or 0.
    int selectedId() const { return selected_; }
    const Mark* selectedMark() const;
    void select(int id);
    void deleteSelected();

    // Text being typed: its editor, or null.
    QPlainTextEdit* textEditor() const { return textEdit_; }
    // Ends typing, keeping what was typed.
    void finishText();

    // Stops following the image control (before the canvas goes).
    void removeFromView();

    QPointF toPicture(QPointF controlPos) const;
    QPointF toControl(QPointF picturePos) const;

signals:
    void selectionChanged();
    void contextMenuWanted(QPoint globalPos);
    // The picture pixel under the pointer.
    void pointerMoved(QPoint picturePos);
    // The eyedropper took the colour of a picture pixel.
    void colourPicked(const QColor& colour);
    // The crop tool's rectangle, in picture pixels, when the drag ends.
    void cropWanted(const QRect& pictureArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Drag { None, Stroke, Box, Move, Resize, Crop };

    int indexOf(int id) const;
    int hitTest(QPointF picturePos) const;  // index of the topmost mark under the point, or -1
    int handleAt(QPointF controlPos) const; // 0/1 for the two corners of the selected box mark, or -1
    QRect selectionFrame() const;           // control coordinates
    void repaintSelection(const QRect& before);
    Mark newMark(MarkKind kind, QPointF at);
    QFont editorFont(const Mark& mark) const;
    void startText(QPointF picturePos, int editedId);

    QPointer<ImageView> view_;
    QPointer<MarkDocument> document_;
    Tool tool_ = Tool::Select;
    MarkStyle style_;
    int selected_ = 0;

    Drag drag_ = Drag::None;
    int dragIndex_ = -1;
    int dragHandle_ = -1;
    QPointF dragStart_;
    QPointF cropEnd_;
    QRect cropFrame() const; // control coordinates
    Mark dragOriginal_;

    QPlainTextEdit* textEdit_ = nullptr;
    QPointF textAt_;
    int textEditedId_ = 0;
    Mark textEditedMark_;
};

} // namespace workspace::annotate
