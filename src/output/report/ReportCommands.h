#pragma once

#include "output/report/ReportRenderer.h"
#include "output/report/TbPrint.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace output::report {

// Printing the active picture through a report template chosen each time.
class ReportCommands : public QObject {
    Q_OBJECT
public:
    ReportCommands(workspace::ImageWorkspace& pages, QWidget* window, QObject* parent = nullptr);

    // Print through a template (the caller has brought the captured-images tab forward).
    void Sp07Click();
    // Edit mode: the next run opens the template designer instead of the preview.
    void N21Click() { EditMode = !EditMode; }
    bool EditMode = false;
    // The system's printer and page setup.
    void FilePrintSetup1Execute();

    TbPrint tbPrint;
    static QString ReportImageFile(); // AppDir/Report.bmp

    // The windows a run ends in; tests replace them. They get the template's path (which may not
    // exist) and the data the run prepared, and return when the window closed.
    std::function<void(QWidget* parent, const QString& templatePath, const ReportData& data)> runPreview;
    std::function<void(QWidget* parent, const QString& templatePath, const ReportData& data)> runDesigner;

private:
    ReportData preparedData() const;

    workspace::ImageWorkspace& pages_;
    QWidget* window_;
};

} // namespace output::report
