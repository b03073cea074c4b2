#include "output/SaveCommands.h"

#include "core/AppPaths.h"
#include "core/DateStamp.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "core/SafeFileWriter.h"
#include "core/ZeroPad.h"
#include "output/PictureWriter.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/annotate/MarkSidecar.h"

#include <QFileInfo>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>

namespace output {

const QString SaveCommands::kNothingToSave = QStringLiteral("앗! 저장할 이미지가 없습니다..!");
const QString SaveCommands::kErrorSaving = QStringLiteral("Error saving file,");
const QString SaveCommands::kSaveFilter = QStringLiteral(
    "All (*.jpg *.jpeg *.bmp *.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
    "PNG Image File (*.png)");

namespace {
const QString kSaveQuestion = QStringLiteral(" 을(를) 저장하시겠습니까?");
} // namespace

SaveCommands::SaveCommands(workspace::ImageWorkspace& pages, QWidget* window, QObject* parent)
    : QObject(parent)
    , pages_(pages)
    , window_(window) {}

SaveOutcome SaveCommands::FileSaveAs1Execute() {
    const QString stamp = core::DateStamp(now());
    QPointer<workspace::ImagePage> page = pages_.activePage();
    if (!page) {
        core::showMessage(window_, kNothingToSave);
        return SaveOutcome::NoPage;
    }
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Save;
    request.directory = LastSaveFolder.isEmpty() ? core::AppPaths::captureImageFolder() : LastSaveFolder;
    request.fileName = stamp + QStringLiteral(".jpg");
    request.filter = kSaveFilter;
    request.defaultSuffix = QStringLiteral("jpg");
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = core::fileDialogPort().run(window_, request);
    // The page may have gone while the dialog was up (the program being closed, for one).
    if (!page) return SaveOutcome::Cancelled;

    SaveOutcome outcome = SaveOutcome::Cancelled;
    if (chosen && !chosen->isEmpty()) {
        const QString& path = *chosen;
        const workspace::Picture& picture = page->image()->picture();
        const PictureFormat format = formatForName(picture, path);
        // A picture the BMP or PNG encoder refuses (or a JPEG picture without data) gets the warning
        // and the save goes on; a bitmap that cannot become a JPEG is a failure.
        const bool warnIfRefused = format != PictureFormat::Jpeg || picture.isJpeg();
        const QByteArray bytes = encodePicture(picture, format);
        if (bytes.isEmpty() && warnIfRefused) {
            showInvalidPicture(path);
            outcome = SaveOutcome::InvalidPicture;
        } else if (bytes.isEmpty() || !core::SafeFileWriter::write(path, bytes)) {
            core::showMessage(window_, kNothingToSave);
            return SaveOutcome::Failed;
        } else {
            // The marks stay editable objects with their history: the file holds the marked picture, and
            // the marks are kept beside it so opening it later offers them again. A sidecar that cannot
            // be written costs only that offer; the picture itself is saved.
            outcome = SaveOutcome::Saved;
            (void)workspace::annotate::writeSidecar(page->image(), path, bytes);
            pages_.announceSaved(page, QFileInfo(path).absoluteFilePath());
        }
        if (!page) return outcome;
        const QFileInfo info(path);
        LastSaveFolder = info.absolutePath() + QLatin1Char('/');
        QTabWidget* tabs = pages_.pageControl();
        tabs->setTabText(tabs->indexOf(page), info.fileName());
    }
    page->image()->AskToSave = 1;
    return outcome;
}

void SaveCommands::DisposeActivePage() {
    if (pages_.pageCount() == 0) return;
    // The page before the closed one becomes active (the last one after the first), status texts follow.
    pages_.removeActivePage();
    pages_.EnableImageActions();
}

void SaveCommands::setActiveQuietly(int index) {
    // A page made active by the program is not a page change of the user's.
    QTabWidget* tabs = pages_.pageControl();
    if (tabs->currentIndex() == index) return;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(index);
}

SaveCommands::Visit SaveCommands::closeActivePage() {
    workspace::ImageView* image = pages_.ActivePageImage();
    if (!image) return Visit::Stop;
    if (image->AskToSave != 1) {
        DisposeActivePage();
        return Visit::Disposed;
    }
    QTabWidget* tabs = pages_.pageControl();
    const QString caption = tabs->tabText(tabs->currentIndex());
    switch (core::showMessage(window_, caption + kSaveQuestion, core::Icon::Question,
                              core::Buttons::YesNoCancel)) {
    case core::Answer::Yes:
        return FileSaveAs1Execute() == SaveOutcome::Failed ? Visit::Stop : Visit::Kept;
    case core::Answer::No:
        DisposeActivePage();
        return Visit::Disposed;
    default:
        return Visit::Stop;
    }
}

void SaveCommands::FileClose1Execute() {
    if (pages_.pageCount() == 0) return;
    closeActivePage();
    if (pages_.pageCount() == 0) pages_.ClearStatusPanels();
}

void SaveCommands::FileCloseAll1Execute() {
    for (int i = pages_.pageCount() - 1; i >= 0; --i) {
        // A prompt's save dialog may have let pages go; visit only those still there.
        if (i >= pages_.pageCount()) continue;
        setActiveQuietly(i);
        const Visit visit = closeActivePage();
        if (pages_.pageCount() == 0) pages_.ClearStatusPanels();
        if (visit == Visit::Stop) return;
    }
}

void SaveCommands::showInvalidPicture(const QString& path) {
    core::showMessage(window_, kErrorSaving + path, core::Icon::Warning);
}

QString SaveCommands::numberedName(const QString& prefix, int number) {
    return prefix + core::ZeroPad(number, 4) + QStringLiteral(".jpg");
}

} // namespace output
