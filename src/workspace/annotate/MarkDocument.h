#pragma once

#include "workspace/Picture.h"
#include "workspace/annotate/Mark.h"

#include <QObject>
#include <QPointer>

namespace workspace {
class ImageView;
}

namespace workspace::annotate {

// The marks of one page. The page's picture always shows the original pixels with every mark drawn
// over them, so whatever reads the picture (saving, copying, printing, cropping) gets the marked and
// redacted pixels; the original is kept here so the marks stay editable. A change redraws only the
// pixels the changed marks touch.
class MarkDocument : public QObject {
    Q_OBJECT
public:
    // The document of `view`'s page, made on first use; it lives as long as the view.
    static MarkDocument* of(ImageView* view);
    static MarkDocument* existing(const ImageView* view);

    const QVector<Mark>& marks() const { return marks_; }
    bool hasMarks() const { return !marks_.isEmpty(); }
    ImageView* view() const { return view_; }

    // Replaces the marks (a live change during a drag: no undo step of its own).
    void setMarks(QVector<Mark> marks);
    // The same for a stroke that only grew by its last point: redraws just the new segment.
    void extendStroke(int index, QPointF point);
    // Undo steps: the marks as they were at beginStep() become one undo step at endStep() when they
    // changed meanwhile.
    void beginStep();
    void endStep();
    // A whole change as one undo step.
    void change(QVector<Mark> marks);

    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }
    void undo();
    void redo();

    // The page's picture without its marks.
    const Picture& original() const { return original_; }
    // Gives the page another original (cropped or resized) with the marks moved onto it, as one undo
    // step; undo brings the earlier picture and marks back.
    void reshape(const Picture& original, QVector<Mark> marks);

    // Starts over from a saved base picture and its marks (a sidecar), without history.
    void restoreSaved(const Picture& base, QVector<Mark> marks);

    // Makes the marks part of the picture for good: the marked picture becomes the original and the
    // marks and their history go.
    void settle();

    // A fresh id for a new mark.
    int nextId() { return ++lastId_; }

    // Draws `marks` over `base` inside `area` (picture pixels) into `target`, which has the picture's
    // size. Redactions under `area` are redrawn whole, since each depends on all of its rectangle.
    static void compose(const QImage& base, const QVector<Mark>& marks, QRect area, QImage& target);

signals:
    void changed();
    // The picture took another size (a crop, a resize, or the undo of one).
    void resized();

private:
    explicit MarkDocument(ImageView* view);
    void apply(QVector<Mark> marks, QRect extraDirty);
    void redraw(QRect area);
    void numberSteps(QVector<Mark>& marks) const;

    QPointer<ImageView> view_;
    Picture original_;
    QVector<Mark> marks_;
    // An undo step: the marks, and the original they lay on.
    struct Step {
        QVector<Mark> marks;
        Picture original;
    };
    void restore(Step step);
    void rebuild();

    QVector<Step> undo_;
    QVector<Step> redo_;
    QVector<Mark> stepStart_;
    bool inStep_ = false;
    int lastId_ = 0;
};

// Settles the marks of `view`'s page, if it has any: for callers that store the picture.
void settleMarks(ImageView* view);

} // namespace workspace::annotate
