/*
 * Holds a page's marks over an untouched original picture, composes them into the image control's
 * pixels and keeps undo and redo history. Edits arrive through setMarks, change or extendStroke;
 * apply numbers step markers, gives new pixelations a seed, finds the changed area by comparing
 * ids and revisions, and recomposes only that area. beginStep and endStep bracket several edits
 * into one undo entry holding the marks and the original picture at its start, so reshape's new
 * originals undo too. settle folds the marks into the original and empties the history.
 */
#include "workspace/annotate/MarkDocument.h"

#include "workspace/ImageView.h"

#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <cstring>

namespace workspace::annotate {

namespace {

// Example: before holds ids 1 (revision 2) and 2, after holds id 1 (revision 3): id 1's new bounds
// are added, and both ids stay in the table, so their old bounds are added too.
QRect changedArea(const QVector<Mark>& before, const QVector<Mark>& after) {
    QHash<int, int> revisions;
    for (const Mark& m : before)
        revisions.insert(m.id, m.revision);
    QRect dirty;
    for (const Mark& m : after) {
        const auto it = revisions.find(m.id);
        if (it != revisions.end() && *it == m.revision) {
            revisions.erase(it);
            continue;
        }
        dirty |= m.bounds();
    }
    // What is left in the table is gone or changed: its old pixels need redrawing too.
    for (const Mark& m : before)
        if (revisions.contains(m.id)) dirty |= m.bounds();
    return dirty;
}

} // namespace

MarkDocument::MarkDocument(ImageView* view)
    : QObject(view)
    , view_(view)
    , original_(view->picture()) {
    setObjectName(QStringLiteral("MarkDocument"));
}

MarkDocument* MarkDocument::existing(const ImageView* view) {
    return view ? view->findChild<MarkDocument*>(QStringLiteral("MarkDocument"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

MarkDocument* MarkDocument::of(ImageView* view) {
    if (!view) return nullptr;
    if (MarkDocument* doc = existing(view)) return doc;
    return new MarkDocument(view);
}

// Numbers follow list order; only markers whose number changes get a new revision, so only they
// are redrawn.
void MarkDocument::numberSteps(QVector<Mark>& marks) const {
    int number = 0;
    for (Mark& m : marks) {
        if (m.kind != MarkKind::Step) continue;
        if (m.number != ++number) {
            m.number = number;
            ++m.revision;
        }
    }
}

void MarkDocument::compose(const QImage& base, const QVector<Mark>& marks, QRect area, QImage& target) {
    area &= base.rect();
    if (area.isEmpty()) return;
    // A redaction reaching into the area is redrawn whole, and so is any redaction that one reaches.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Mark& m : marks) {
            if (!m.isRedaction()) continue;
            const QRect r = m.bounds() & base.rect();
            if (r.intersects(area) && !area.contains(r)) {
                area |= r;
                grew = true;
            }
        }
    }
    QImage scratch = base.copy(area);
    if (scratch.isNull()) return;
    // RGB32 makes each pixel 4 bytes, the width the row copy below assumes for target too.
    if (scratch.format() != QImage::Format_RGB32) scratch = scratch.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter;
        bool painting = false;
        for (const Mark& m : marks) {
            if (!m.bounds().intersects(area)) continue;
            if (m.isRedaction()) {
                // The painter is ended before redact writes the scratch pixels directly, and begun
                // again for the next drawn mark, so marks keep their list order: a redaction hides
                // the marks before it and not those after.
                if (painting) painter.end();
                painting = false;
                redact(scratch, area.topLeft(), m);
                continue;
            }
            if (!painting) {
                painter.begin(&scratch);
                painter.translate(-area.topLeft());
                painting = true;
            }
            paintMark(painter, m);
        }
    }
    const size_t rowBytes = size_t(area.width()) * 4;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(area.y() + y)) + area.x(),
                    scratch.constScanLine(y), rowBytes);
}

void MarkDocument::redraw(QRect area) {
    if (!view_ || original_.isEmpty()) return;
    area &= original_.image().rect();
    if (marks_.isEmpty()) {
        // Without marks the page holds its original picture again, a JPEG picture included.
        view_->setPicture(original_);
        return;
    }
    if (area.isEmpty()) return;
    QImage& pixels = view_->editablePixels();
    // bits() makes the page's own copy of shared pixels; without memory for it nothing is drawn.
    if (!pixels.bits() || pixels.size() != original_.image().size()) return;
    compose(original_.image(), marks_, area, pixels);
    view_->picturePixelsChanged(area);
}

// extraDirty adds an area to redraw beyond what the revision comparison finds.
void MarkDocument::apply(QVector<Mark> marks, QRect extraDirty) {
    numberSteps(marks);
    // Each pixelation gets a secret of its own the first time it is placed, never a known one.
    for (Mark& m : marks)
        while (m.kind == MarkKind::Pixelate && m.seed == 0)
            m.seed = QRandomGenerator::system()->generate();
    // Computed before marks_ is replaced, while the old bounds are still known.
    const QRect dirty = changedArea(marks_, marks) | extraDirty;
    marks_ = std::move(marks);
    redraw(dirty);
    emit changed();
}

void MarkDocument::setMarks(QVector<Mark> marks) {
    apply(std::move(marks), {});
}

void MarkDocument::extendStroke(int index, QPointF point) {
    if (index < 0 || index >= marks_.size()) return;
    Mark& m = marks_[index];
    const QPointF last = m.points.isEmpty() ? point : m.points.last();
    m.points.append(point);
    ++m.revision;
    // Half the line width plus 2 pixels of margin covers the stroke's ends and antialiasing.
    const double margin = m.width / 2.0 + 2;
    const QRect segment =
        QRectF(last, point).normalized().adjusted(-margin, -margin, margin, margin).toAlignedRect();
    redraw(segment);
    emit changed();
}

void MarkDocument::beginStep() {
    // Nested calls keep the outermost snapshot.
    if (inStep_) return;
    inStep_ = true;
    stepStart_ = marks_;
}

void MarkDocument::endStep() {
    if (!inStep_) return;
    inStep_ = false;
    // An unchanged step leaves no undo entry and does not mark the page for saving.
    if (changedArea(stepStart_, marks_).isNull() && stepStart_.size() == marks_.size()) return;
    undo_.append({std::move(stepStart_), original_});
    redo_.clear();
    // Unsaved marks are a change the close prompts ask about.
    if (view_) view_->AskToSave = 1;
    emit changed();
}

void MarkDocument::change(QVector<Mark> marks) {
    beginStep();
    setMarks(std::move(marks));
    endStep();
}

void MarkDocument::undo() {
    if (undo_.isEmpty()) return;
    // Any open step is dropped; its changes are saved by the redo or undo entry taken here.
    inStep_ = false;
    redo_.append({marks_, original_});
    restore(undo_.takeLast());
}

void MarkDocument::redo() {
    if (redo_.isEmpty()) return;
    inStep_ = false;
    undo_.append({marks_, original_});
    restore(redo_.takeLast());
}

void MarkDocument::restore(Step step) {
    // The same original means only marks differ, so a partial redraw through setMarks is enough;
    // otherwise the whole picture is rebuilt.
    if (step.original.image().cacheKey() == original_.image().cacheKey()) {
        setMarks(std::move(step.marks));
        return;
    }
    const bool resizedNow = step.original.size() != original_.size();
    original_ = std::move(step.original);
    marks_ = std::move(step.marks);
    numberSteps(marks_);
    rebuild();
    emit changed();
    if (resizedNow) emit resized();
}

void MarkDocument::rebuild() {
    if (!view_) return;
    if (marks_.isEmpty()) {
        view_->setPicture(original_);
        return;
    }
    // The whole picture is composed into a fresh copy and handed to the view as a new picture.
    QImage pixels = original_.image().copy();
    if (pixels.isNull()) return;
    compose(original_.image(), marks_, pixels.rect(), pixels);
    view_->setPicture(Picture::fromBitmap(pixels));
}

void MarkDocument::restoreSaved(const Picture& base, QVector<Mark> marks) {
    if (!view_ || base.isEmpty()) return;
    inStep_ = false;
    undo_.clear();
    redo_.clear();
    // Fresh ids so loaded marks cannot clash with ids handed out later.
    for (Mark& m : marks)
        m.id = nextId();
    const bool resizedNow = base.size() != original_.size();
    original_ = base;
    marks_ = std::move(marks);
    numberSteps(marks_);
    rebuild();
    emit changed();
    if (resizedNow) emit resized();
}

void MarkDocument::reshape(const Picture& original, QVector<Mark> marks) {
    if (!view_ || original.isEmpty()) return;
    inStep_ = false;
    // The current marks and original go on the undo stack, so the new shape can be undone.
    undo_.append({marks_, original_});
    redo_.clear();
    if (view_) view_->AskToSave = 1;
    const bool resizedNow = original.size() != original_.size();
    original_ = original;
    marks_ = std::move(marks);
    numberSteps(marks_);
    rebuild();
    emit changed();
    if (resizedNow) emit resized();
}

void MarkDocument::settle() {
    if (!view_) return;
    inStep_ = false;
    // The shown picture, marks included, becomes the new original; the history is cleared because
    // its entries held marks now part of the picture.
    if (!marks_.isEmpty()) original_ = view_->picture();
    marks_.clear();
    undo_.clear();
    redo_.clear();
    emit changed();
}

void settleMarks(ImageView* view) {
    if (MarkDocument* doc = MarkDocument::existing(view)) doc->settle();
}

} // namespace workspace::annotate
