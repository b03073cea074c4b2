// Opening a JPEG, bitmap, PNG or WebP file as a new page.
#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PictureFile.h"
#include "workspace/ScreenCursor.h"
#include "workspace/annotate/MarkSidecar.h"

#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>

namespace workspace {

namespace {
const QString kOpenFilter = QStringLiteral(
    "All (*.jpg *.jpeg *.bmp *.png *.webp);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;PNG Image File (*.png);;WebP Image File (*.webp)");
} // namespace

void ImageWorkspace::FileOpen1Execute() {
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Open;
    request.directory = core::AppPaths::appDir();
    request.fileName = lastOpenedFile_;
    request.filter = kOpenFilter;
    request.filterIndex = 0;
    request.defaultSuffix = QStringLiteral("bmp");
    const std::optional<QString> chosen = core::fileDialogPort().run(mainWindow_, request);

    if (chosen) {
        lastOpenedFile_ = *chosen;
        setScreenCursor(Qt::WaitCursor);
        if (progressBar_) {
            progressBar_->setValue(0);
            progressBar_->show();
        }
        NewImagePage();
        const QPointer<ImagePage> page = activePage();
        ImageView* image = page->image();
        const PictureLoad load = loadPictureFile(
            *chosen, [this](ProgressStage stage, int percent) { ProgressUpdate(stage, percent); });
        if (!page) { // closed while the progress was shown
            if (progressBar_) progressBar_->hide();
            resetScreenCursor();
            return;
        }
        if (load.ok) {
            image->setPicture(load.picture);
            image->AskToSave = 0;
            // Marks saved beside the file are offered when the page is next edited.
            if (QFileInfo::exists(annotate::sidecarPath(*chosen)))
                image->setProperty(annotate::kSidecarProperty, *chosen);
        } else {
            resetScreenCursor();
            core::showMessage(mainWindow_, QStringLiteral("Error loading image"), core::Icon::None);
        }
        if (image->picture().isEmpty()) {
            // The empty page stays, to be closed without a question.
            if (progressBar_) progressBar_->hide();
            resetScreenCursor();
            return;
        }
        pageControl_->setTabText(pageControl_->indexOf(page), QFileInfo(*chosen).fileName());
        setPageIcon(page, 5);
        image->update();
        image->setHint(QStringLiteral("Height: %1 pixels  Width: %2 pixels")
                           .arg(image->picture().height())
                           .arg(image->picture().width()));
    }
    if (progressBar_) progressBar_->hide();
    ApplyZoom();
    resetScreenCursor();
}

} // namespace workspace
