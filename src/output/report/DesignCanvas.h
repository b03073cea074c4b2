#pragma once

#include "output/report/ReportData.h"
#include "output/report/ReportTemplate.h"

#include <QWidget>
#include <optional>

namespace output::report {

// The page of the designer: shows one template page with its objects and lets the mouse select,
// move and resize them, or draw a new object of a chosen kind.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    DesignCanvas(ReportTemplate& report, const ReportData& sample, QWidget* parent = nullptr);

    void setPixelsPerMm(double perMm);
    double pixelsPerMm() const { return perMm_; }
    void setPageIndex(int index);
    int pageIndex() const { return page_; }
    // -1: nothing selected.
    int selected() const { return selected_; }
    void select(int index);
    // The next drag on an empty spot draws a new object from this prototype.
    void armInsert(const ReportObject& prototype) { insert_ = prototype; }
    void templateChanged(); // the template changed from outside: re-check the selection, repaint

    QPointF toMm(QPointF pixel) const { return pixel / perMm_; }
    QPointF toPixel(QPointF mm) const { return mm * perMm_; }

signals:
    void selectionChanged(int index);
    // Sent before a change by the mouse, so the designer can remember the state for undo.
    void aboutToChange();
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<ReportObject>& objects();
    int handleAt(QPointF pixel) const; // 0..7 clockwise from top-left, -1 none
    int objectAt(QPointF pixel) const;
    void updateSize();

    ReportTemplate& report_;
    const ReportData& sample_;
    double perMm_ = 3;
    int page_ = 0;
    int selected_ = -1;
    std::optional<ReportObject> insert_;

    enum class Drag { None, Move, Resize, Create } drag_ = Drag::None;
    int handle_ = -1;
    QPointF pressMm_;
    QRectF startRect_;
    bool dragChanged_ = false;
};

} // namespace output::report
