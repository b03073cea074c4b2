#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace core {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString directory;     // initial folder
    QString fileName;      // initial file name
    QString filter;        // Qt filter text, e.g. "JPEG (*.jpg);;Bitmap (*.bmp)"
    int filterIndex = 0;   // zero-based index of the preselected filter
    QString defaultSuffix; // added when the user typed no extension (without the dot)
    bool confirmOverwrite = true;
    bool multiple = false; // open several files at once (runMultiple)
    bool newName = false;  // Open: a typed name of a file that does not exist yet is taken too
};

// A chosen file with the filter (the file type) that was selected when the user accepted.
struct FileDialogChoice {
    QString path;
    int filterIndex = 0; // zero-based, into the request's filter list
};

// Every file dialog of the program goes through this port, so tests can answer them.
class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> run(QWidget* parent, const FileDialogRequest& request) = 0;
    // The chosen paths in the order the dialog gives them, or nothing when the user cancelled.
    // Ports that choose one file at a time answer with that one file.
    // The chosen path and the selected filter, or nothing when the user cancelled. Ports that know
    // no filter answer with the request's own filterIndex.
    virtual std::optional<FileDialogChoice> runChoosingFilter(QWidget* parent,
                                                              const FileDialogRequest& request) {
        const std::optional<QString> one = run(parent, request);
        if (!one) return std::nullopt;
        return FileDialogChoice{*one, request.filterIndex};
    }
    virtual std::optional<QStringList> runMultiple(QWidget* parent, const FileDialogRequest& request) {
        const std::optional<QString> one = run(parent, request);
        if (!one) return std::nullopt;
        return QStringList{*one};
    }
};

FileDialogPort& fileDialogPort();
// Installs `port` (not owned); nullptr restores the Qt file dialog.
void setFileDialogPort(FileDialogPort* port);

} // namespace core
