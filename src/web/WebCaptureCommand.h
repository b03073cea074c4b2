#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace web {

class TfmWebCapture;
struct RunningPage;

// The two whole-page captures: the page shown in the running browser (F6) and a saved HTML file (F7).
class WebCaptureCommand : public QObject {
    Q_OBJECT
public:
    WebCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow, QObject* parent = nullptr);

    // The commands (the caller has brought the captured-images tab forward).
    void Sp15Click();
    void Sp16Click();

    bool CaptureIeDocument(QImage& bitmap);
    bool CaptureHtmlFile(QImage& bitmap);

    // Where the running browser's page comes from; the loopback endpoints of the settings unless replaced.
    std::function<std::optional<RunningPage>()> findBrowser;
    // Whether a browser answers at all, asked when it has no page to give.
    std::function<bool()> browserRunning;
    // Runs for every capture window once it is made, before it is shown (lets tests watch it).
    std::function<void(TfmWebCapture&)> onCaptureWindow;

    static constexpr int kBrowserPageIcon = 12;
    static constexpr int kFilePageIcon = 13;

private:
    bool runWindow(QImage& bitmap, bool& cancelled);

    workspace::ImageWorkspace& pages_;
    QWidget* mainWindow_;
};

} // namespace web
