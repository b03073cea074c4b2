#pragma once

#include "output/report/ReportData.h"
#include "output/report/ReportTemplate.h"

#include <QImage>
#include <QRectF>

class QPainter;
class QPrinter;

namespace output::report {

// A prepared report: a template with its data. Pages run through the template's pages once per row.
class PreparedReport {
public:
    PreparedReport(ReportTemplate report, ReportData data);

    const ReportTemplate& reportTemplate() const { return template_; }
    const ReportData& data() const { return data_; }
    int pageCount() const;
    QSizeF pageSizeMm() const { return template_.page.pageSize(); }

    // Paints page `index` (0-based) with the painter's unit set to one millimetre and its origin at
    // the page's top-left corner. Nothing is painted outside the page.
    void paintPage(QPainter& painter, int index) const;
    // Page `index` as a white picture at `dotsPerInch`.
    QImage pageImage(int index, double dotsPerInch) const;

private:
    ReportTemplate template_;
    ReportData data_;
};

// Where a picture lands in `frame` (millimetres) for a picture of `pixels` at 96 pixels per inch.
QRectF pictureTarget(const QSize& pixels, const QRectF& frame, PictureFit fit);

// Paints one object of `report` at row/page `page` (painter unit: millimetres).
void paintObject(QPainter& painter, const ReportObject& object, const ReportData& data,
                 const PageContext& page);

// The printer of the program's print runs; its settings last until the program ends.
QPrinter& sharedPrinter();

// Gives `printer` the template's paper and orientation (whole sheet, no margins of its own).
void applyPageSetup(QPrinter& printer, const PageSetup& setup);
// Prints every page on `printer` (already set up); returns an error text, empty on success.
QString printReport(QPrinter& printer, const PreparedReport& report);

// Exports through the printer path into a PDF file, written in one piece.
QString exportPdf(const PreparedReport& report, const QString& path);
// Exports pages as picture files in `format` ("PNG", "JPEG", "BMP"): one page under `path`, more
// pages as name_1.ext, name_2.ext, ... . Returns an error text, empty on success.
// The files exportImages writes for `path`: `path` itself for one page, name_1.ext, ... for more.
QStringList exportImageNames(const PreparedReport& report, const QString& path);
// Callers ask before any of them is replaced.
QString exportImages(const PreparedReport& report, const QString& path, const char* format,
                     double dotsPerInch = 200);

} // namespace output::report
