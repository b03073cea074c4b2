#pragma once

#include "output/report/ReportRenderer.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace output::report {

class ReportPageView;

// The report's preview: zoom, load another template, save the template or export the pages
// (PDF, PNG, JPEG, BMP), print through the system's print dialog, close.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(ReportData data, QWidget* parent = nullptr);
    ~TReportPreview() override;

    // Loads a template; a missing file gives an empty report, a damaged one a message and an empty
    // report.
    void loadTemplateFile(const QString& path);
    const ReportTemplate& reportTemplate() const { return report_->reportTemplate(); }
    const PreparedReport& report() const { return *report_; }

    QComboBox* ZoomBox;
    QPushButton* LoadButton;
    QPushButton* SaveButton;
    QPushButton* PrintButton;
    QPushButton* CloseButton;
    QLabel* PageLabel;
    ReportPageView* PageView;

    void LoadButtonClick();
    // Saves the template or exports the pages as the type chosen in the dialog says.
    void SaveButtonClick();
    void PrintButtonClick();
    // Zoom by the box's entry: fit page, fit width or a percentage.
    void ZoomBoxChange();

    // The print dialog; tests replace it. Returns false when the user cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The name the save dialog proposes (in the personal save folder): the template's own name.
    QString proposedSaveName() const;
    void setTemplate(ReportTemplate t, const QString& path);

    ReportData data_;
    std::unique_ptr<PreparedReport> report_;
    QString templatePath_;
    QScrollArea* scroll_;
};

} // namespace output::report
