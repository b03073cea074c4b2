/*
 * Lays out a prepared report's pages in one column, with Gap pixels around each, and centres them
 * when the widget is wider. Only pages the update region touches are painted. setReport and
 * setPixelsPerMm both recompute the size and then repaint. The report pointer is only stored and
 * may be null, which leaves the view empty.
 */
#include "output/report/ReportPageView.h"

#include "output/report/ReportRenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace output::report {

ReportPageView::ReportPageView(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

void ReportPageView::setReport(const PreparedReport* report) {
    report_ = report;
    updateSize();
    update();
}

void ReportPageView::setPixelsPerMm(double pixelsPerMm) {
    // Keeps the zoom between 0.05 and 100 pixels per millimetre.
    pixelsPerMm_ = std::clamp(pixelsPerMm, 0.05, 100.0);
    updateSize();
    update();
}

QRectF ReportPageView::pageRect(int index) const {
    if (!report_) return {};
    const QSizeF page = report_->pageSizeMm() * pixelsPerMm_;
    // Pages are centred but kept at least Gap pixels from the left edge.
    const double left = std::max<double>(Gap, (width() - page.width()) / 2);
    // Page i starts at Gap + i × (height + Gap). For a 297 mm page at 2 px/mm, page 1 starts at 12
    // + 606 = 618.
    return QRectF(left, Gap + index * (page.height() + Gap), page.width(), page.height());
}

void ReportPageView::updateSize() {
    if (!report_) {
        setMinimumSize(0, 0);
        return;
    }
    const QSizeF page = report_->pageSizeMm() * pixelsPerMm_;
    const int pages = report_->pageCount();
    // The height covers every page plus a final gap. The width never shrinks below its current
    // value, only grows to fit a page.
    resize(std::max(width(), int(page.width()) + 2 * Gap), int(pages * (page.height() + Gap)) + Gap);
    setMinimumSize(int(page.width()) + 2 * Gap, int(pages * (page.height() + Gap)) + Gap);
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    if (!report_) return;
    QPainter painter(this);
    for (int i = 0; i < report_->pageCount(); ++i) {
        const QRectF page = pageRect(i);
        // Widened by 4 pixels so the shadow, offset by 3, is repainted with its page.
        if (!page.adjusted(0, 0, 4, 4).intersects(event->rect())) continue;
        painter.fillRect(page.translated(3, 3), QColor(60, 60, 60));
        painter.fillRect(page, Qt::white);
        painter.save();
        painter.translate(page.topLeft());
        // From here paintPage draws in millimetres.
        painter.scale(pixelsPerMm_, pixelsPerMm_);
        report_->paintPage(painter, i);
        painter.restore();
    }
}

} // namespace output::report
