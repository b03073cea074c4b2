/*
 * Runs the two whole-page captures and puts a kept picture on a new image page, marked with icon
 * 12 for the running browser or 13 for a file. Each command sets LocalFileMode, opens a modal
 * capture window through runWindow and reads back the window's picture and flags once it closes.
 * The running-browser capture first asks findBrowser for a page and, finding none, uses
 * browserRunning to choose between its two error messages.
 */
#include "web/WebCaptureCommand.h"

#include "core/MessagePort.h"
#include "web/RunningBrowser.h"
#include "web/TfmWebCapture.h"
#include "workspace/ImageWorkspace.h"

namespace web {

namespace {
const QString kNoBrowser = QStringLiteral("Chromium 계열 브라우저가 실행이 안되어 있습니다. \n\n"
                                          "Chromium 계열 브라우저를 --remote-debugging-port=9222 로 먼저 "
                                          "실행하세요..!");
const QString kNoWebPage = QStringLiteral("실행 중인 브라우저에 캡쳐할 웹 페이지가 없습니다. \n\n"
                                          "브라우저에서 캡쳐할 웹 페이지를 먼저 여세요..!");
} // namespace

// The defaults ask the running browser through the debugging ports; both callables can be
// replaced, and an empty one counts as no answer.
WebCaptureCommand::WebCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , findBrowser([] { return FindIeBrowser(); })
    , browserRunning([] { return searchRunningBrowser(debugPorts()).running; })
    , pages_(pages)
    , mainWindow_(mainWindow) {}

void WebCaptureCommand::Sp15Click() {
    QImage bitmap;
    if (!CaptureIeDocument(bitmap)) return;
    // A page is added only after the capture is kept, so an abandoned window adds nothing.
    pages_.NewImagePage();
    pages_.FillImagePage(bitmap, kBrowserPageIcon);
}

void WebCaptureCommand::Sp16Click() {
    QImage bitmap;
    if (!CaptureHtmlFile(bitmap)) return;
    pages_.NewImagePage();
    pages_.FillImagePage(bitmap, kFilePageIcon);
}

bool WebCaptureCommand::runWindow(QImage& bitmap, bool& cancelled) {
    TfmWebCapture window(mainWindow_, findBrowser);
    // The hook sees the window after it is built and before exec shows it.
    if (onCaptureWindow) onCaptureWindow(window);
    window.exec();
    // The picture and Cancelled are copied even when the window was abandoned; the return value
    // tells the caller whether to use them.
    bitmap = window.PageBitmap;
    cancelled = window.Cancelled;
    return !window.Abandoned;
}

bool WebCaptureCommand::CaptureIeDocument(QImage& bitmap) {
    LocalFileMode = false;
    if (!findBrowser || !findBrowser()) {
        const bool running = browserRunning && browserRunning();
        core::showMessage(mainWindow_, running ? kNoWebPage : kNoBrowser, core::Icon::Critical,
                          core::Buttons::Ok, QStringLiteral("에러"));
        return false;
    }
    bool cancelled = false;
    // Cancelled is not consulted here; only the file capture has a file choice to cancel.
    return runWindow(bitmap, cancelled);
}

bool WebCaptureCommand::CaptureHtmlFile(QImage& bitmap) {
    LocalFileMode = true;
    bool cancelled = false;
    const bool kept = runWindow(bitmap, cancelled);
    // A cancelled file choice also counts as no capture, even when the window was not abandoned.
    return kept && !cancelled;
}

} // namespace web
