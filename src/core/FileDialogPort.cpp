/*
 * Answers file dialog requests with a Qt file dialog unless a test has installed its own port. All
 * three entry points of the Qt port lead into show(), which turns a request into dialog settings,
 * runs the dialog modally and reports the chosen paths, with the selected filter index through an
 * out parameter. For Open requests with newName, a dialog subclass takes over accept so that a
 * typed name of a file that does not exist yet is taken.
 */
#include "core/FileDialogPort.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace core {

namespace {

// An open dialog that also takes the typed name of a file yet to be made, in a folder that exists
// (the name gets the default suffix when it has none); chosen existing files are checked as usual.
class OpenOrNewDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // Set by show() before exec(); while off, accept() leaves everything to QFileDialog.
    bool allowNew = false;
    // Filled only when a new name was taken; show() looks at it before selectedFiles().
    QStringList newFile;

protected:
    void accept() override {
        const QStringList typed = allowNew ? selectedFiles() : QStringList();
        // Only a single typed, non-empty path that does not exist is handled here; existing files
        // and several selections get the usual checks.
        if (typed.size() == 1 && !typed.first().isEmpty() && !QFileInfo::exists(typed.first())) {
            QString path = QDir::cleanPath(typed.first());
            const QFileInfo info(path);
            if (info.dir().exists() && !info.fileName().isEmpty()) {
                // With default suffix "png", a typed "shot" becomes "shot.png", while "shot.jpg"
                // keeps its own suffix.
                if (info.suffix().isEmpty() && !defaultSuffix().isEmpty())
                    path += QLatin1Char('.') + defaultSuffix();
                newFile = {path};
                // Calling QDialog::accept directly skips QFileDialog's own check, which would
                // refuse a missing file.
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

class QtFileDialogPort : public FileDialogPort {
public:
    std::optional<QString> run(QWidget* parent, const FileDialogRequest& request) override {
        const std::optional<QStringList> chosen = runMultiple(parent, request);
        if (!chosen) return std::nullopt;
        // runMultiple only ever returns a non-empty list, so first() always has a path.
        return chosen->first();
    }

    std::optional<QStringList> runMultiple(QWidget* parent, const FileDialogRequest& request) override {
        // The selected filter is computed but thrown away here.
        int filter = 0;
        return show(parent, request, filter);
    }

    std::optional<FileDialogChoice> runChoosingFilter(QWidget* parent,
                                                      const FileDialogRequest& request) override {
        int filter = request.filterIndex;
        const std::optional<QStringList> chosen = show(parent, request, filter);
        if (!chosen) return std::nullopt;
        return FileDialogChoice{chosen->first(), filter};
    }

private:
    static std::optional<QStringList> show(QWidget* parent, const FileDialogRequest& request, int& filter) {
        OpenOrNewDialog dialog(parent, request.title, request.directory);
        dialog.allowNew = request.newName && request.mode == FileDialogRequest::Mode::Open;
        // The desktop's own dialog would refuse a name that does not exist.
        if (dialog.allowNew) dialog.setOption(QFileDialog::DontUseNativeDialog);
        const bool save = request.mode == FileDialogRequest::Mode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save               ? QFileDialog::AnyFile
                           : request.multiple ? QFileDialog::ExistingFiles
                                              : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (!request.filter.isEmpty()) {
            const QStringList filters = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
            dialog.setNameFilters(filters);
            if (request.filterIndex >= 0 && request.filterIndex < filters.size())
                dialog.selectNameFilter(filters.at(request.filterIndex));
        }
        QString suffix = request.defaultSuffix;
        if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
        if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        if (!dialog.newFile.isEmpty()) {
            // indexOf gives -1 when no filter list was set; max turns that into index 0.
            filter = std::max(0, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
            return dialog.newFile;
        }
        const QStringList chosen = dialog.selectedFiles();
        // An empty first path is treated like a cancel.
        if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
        filter = std::max(0, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
        return chosen;
    }
};

QtFileDialogPort& qtFileDialogPort() {
    // Created on first use and kept until the program ends.
    static QtFileDialogPort port;
    return port;
}

FileDialogPort* installedPort = nullptr;

} // namespace

FileDialogPort& fileDialogPort() {
    return installedPort ? *installedPort : qtFileDialogPort();
}

void setFileDialogPort(FileDialogPort* port) {
    installedPort = port;
}

} // namespace core
