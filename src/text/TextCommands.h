#pragma once

#include "text/TTextResultForm.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace text {

class RecognitionJob;

// The text commands of the main window: "텍스트 추출" on the active page, and the one-step command
// that puts the text of a dragged screen area straight on the clipboard with a short notice.
class TextCommands : public QObject {
    Q_OBJECT
public:
    TextCommands(workspace::ImageWorkspace& pages, QWidget* mainWindow, QObject* parent = nullptr);
    ~TextCommands() override;

    // Reads the selection band of the active page when one is shown, else its whole picture, in the
    // result window. Without a page: the program's "no picture" message.
    void TextExtract1Execute();
    // Reads `area` (a screen area the user dragged) and copies its text to the clipboard. A null picture
    // (the overlay was left) does nothing.
    void copyTextOf(const QImage& area);

    TTextResultForm* resultForm() const { return form_; }
    // The notice of the one-step command; shown for a few seconds.
    QLabel* notice() const { return notice_; }

signals:
    // The one-step command finished: the text is on the clipboard (empty when none was read).
    void areaTextCopied(const QString& text);

private:
    void showNotice(const QString& message, int ms);

    workspace::ImageWorkspace& pages_;
    QWidget* mainWindow_;
    QPointer<TTextResultForm> form_;
    RecognitionJob* areaJob_;
    QLabel* notice_;
};

} // namespace text
