/*
 * Runs printing through a template. The active page's picture is written as a bitmap file and read
 * back into the one row of tbPrint. The user then picks a template file, and the designer or the
 * preview opens with data built from tbPrint and the workspace. From the moment tbPrint is opened,
 * every way out of Sp07Click closes it again. runPreview and runDesigner default here to modal
 * dialogs that live only for the call.
 */
#include "output/report/ReportCommands.h"

#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "core/SafeFileWriter.h"
#include "output/PictureWriter.h"
#include "output/report/TReportDesigner.h"
#include "output/report/TReportPreview.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QBuffer>
#include <QImageReader>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTabWidget>

namespace output::report {

ReportCommands::ReportCommands(workspace::ImageWorkspace& pages, QWidget* window, QObject* parent)
    : QObject(parent)
    , pages_(pages)
    , window_(window) {
    // exec() blocks until the dialog closes, so the lambda returns only when the window is gone.
    runPreview = [](QWidget* owner, const QString& path, const ReportData& data) {
        TReportPreview preview(data, owner);
        preview.loadTemplateFile(path);
        preview.exec();
    };
    runDesigner = [](QWidget* owner, const QString& path, const ReportData& data) {
        TReportDesigner designer(data, owner);
        designer.loadTemplateFile(path);
        designer.exec();
    };
}

QString ReportCommands::ReportImageFile() {
    return core::AppPaths::path(QStringLiteral("Report.bmp"));
}

// Takes tbPrint's data set as it stands when called. The variables are the current tab's text with
// '&' markers removed ("&Page 1" gives "Page 1"), the picture's size in pixels and the bitmap's
// path.
ReportData ReportCommands::preparedData() const {
    ReportData data;
    data.dataSets.append(tbPrint.asDataSet());
    const QTabWidget* tabs = pages_.pageControl();
    if (tabs && tabs->currentIndex() >= 0)
        data.variables.insert(QStringLiteral("PageName"), tabs->tabText(tabs->currentIndex()).remove('&'));
    const QImage picture = tbPrint.Graphic();
    data.variables.insert(QStringLiteral("PictureWidth"), QString::number(picture.width()));
    data.variables.insert(QStringLiteral("PictureHeight"), QString::number(picture.height()));
    data.variables.insert(QStringLiteral("ReportImageFile"), ReportImageFile());
    return data;
}

void ReportCommands::Sp07Click() {
    // Without a page or an active image, there is nothing to print and tbPrint is never opened.
    if (pages_.pageCount() == 0 || !pages_.ActivePageImage()) {
        core::showMessage(window_, QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!"));
        return;
    }
    // A table left open by an earlier failed run starts afresh, so every run sees exactly one row.
    tbPrint.Close();

    // The picture goes over as a bitmap, also for pages that hold JPEG data.
    const workspace::Picture& picture = pages_.ActivePageImage()->picture();
    const QString imageFile = ReportImageFile();
    const QByteArray bitmap =
        encodePicture(workspace::Picture::fromBitmap(picture.image()), PictureFormat::Bmp);
    // An empty encoding counts as a failure with its own message, and the file write is skipped.
    const QString writeError = bitmap.isEmpty() ? QStringLiteral("그림을 BMP로 만들 수 없습니다")
                                                : core::SafeFileWriter::write(imageFile, bitmap).error;
    if (!writeError.isEmpty()) {
        core::showMessage(
            window_,
            QStringLiteral("앗! 인쇄용 그림파일을 저장하지 못했습니다..!\n%1\n%2").arg(imageFile, writeError),
            core::Icon::Critical);
        return;
    }

    // The row is opened and edited only after the bitmap file exists. Every return from here on
    // closes tbPrint first.
    tbPrint.Open();
    tbPrint.Edit();
    // The row gets the image decoded from the file just written, not the in-memory picture.
    QImageReader reader(imageFile, "BMP");
    // 0 removes Qt's allocation limit, so large captures can still be read back.
    reader.setAllocationLimit(0);
    const QImage read = reader.read();
    if (read.isNull()) {
        tbPrint.Close();
        core::showMessage(window_,
                          QStringLiteral("앗! 인쇄용 그림파일을 읽지 못했습니다..!\n%1\n%2")
                              .arg(imageFile, reader.errorString()),
                          core::Icon::Critical);
        return;
    }
    tbPrint.setGraphic(read);
    tbPrint.Post();

    core::FileDialogRequest request;
    request.title = QStringLiteral("리포트 양식파일 선택");
    request.filter = QStringLiteral("리포트 양식파일(*.frf)");
    request.directory = core::AppPaths::appDir();
    request.multiple = true;
    request.newName = true; // a new name starts a new template
    request.defaultSuffix = QStringLiteral("frf");
    const std::optional<QStringList> chosen = core::fileDialogPort().runMultiple(window_, request);
    // A cancelled dialog (nullopt) or an empty list opens no window. Of several chosen files, only
    // the first is used.
    if (chosen && !chosen->isEmpty()) {
        const ReportData data = preparedData();
        if (EditMode)
            runDesigner(window_, chosen->first(), data);
        else
            runPreview(window_, chosen->first(), data);
    }
    // Reached after the window has closed; the data passed to it was already copied by
    // preparedData.
    tbPrint.Close();
}

// Edits the shared printer's setup in place, so later prints through sharedPrinter use it.
void ReportCommands::FilePrintSetup1Execute() {
    QPageSetupDialog dialog(&sharedPrinter(), window_);
    dialog.setWindowTitle(QStringLiteral("인쇄환경 설정"));
    dialog.exec();
}

} // namespace output::report
