#pragma once

#include "output/PictureWriter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace workspace {
class ImageWorkspace;
} // namespace workspace

namespace output {

// How a run of the save command ended.
enum class SaveOutcome {
    NoPage,         // nothing to save; the message was shown
    Cancelled,      // the dialog was cancelled; the page is marked all the same
    Saved,          // written
    InvalidPicture, // the picture could not be encoded; the warning was shown, the page renamed and marked
    Failed,         // the file could not be written; the message was shown, the page left as it was
};

// Saving the active page under a chosen name, closing one page or all pages with their save prompts,
// and writing the active page as the next numbered JPEG of a batch.
class SaveCommands : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the dialogs and messages.
    SaveCommands(workspace::ImageWorkspace& pages, QWidget* window, QObject* parent = nullptr);

    SaveOutcome FileSaveAs1Execute();
    void FileClose1Execute();
    void FileCloseAll1Execute();
    // Removes the active page; the page before it becomes active, the last one when the first was closed.
    void DisposeActivePage();

    // prefix + ZeroPad(number, 4) + ".jpg"
    static QString numberedName(const QString& prefix, int number);

    // Folder of the last successful save, with a trailing '/'; empty until the first one.
    QString LastSaveFolder;
    // Files written by the current batch run.
    int SaveCounter = 0;

    // The clock behind the default file name; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    workspace::ImageWorkspace& pages() { return pages_; }
    QWidget* window() const { return window_; }

    static const QString kNothingToSave; // "앗! 저장할 이미지가 없습니다..!"
    static const QString kSaveFilter;
    static const QString kErrorSaving; // "Error saving file," followed by the path

    // The encoder's warning for a picture it refused at `path`.
    void showInvalidPicture(const QString& path);

private:
    // Closes the active page, asking first when it is marked. Stop means Cancel, or a save that
    // failed with its message.
    enum class Visit { Disposed, Kept, Stop };
    Visit closeActivePage();
    void setActiveQuietly(int index);

    workspace::ImageWorkspace& pages_;
    QWidget* window_;
};

} // namespace output
