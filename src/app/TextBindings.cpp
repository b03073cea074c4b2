/*
 * Creates the text-reading commands, the capture history and its window, and registers all of them
 * with the main form. Each menu action only calls form.runCommand, and the bodies are bound with
 * form.commands.bind, so menu items and other callers reach the same code. Captured pages are
 * recorded in the history as they arrive, and a page remembers the returned key in a dynamic
 * property. When the page is saved, that key links the saved file to the page's capture.
 */
#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "capture/CaptureCommands.h"
#include "capture/TASGScreenCapture.h"
#include "core/MessagePort.h"
#include "text/CaptureHistory.h"
#include "text/THistoryForm.h"
#include "text/TextCommands.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/annotate/MarkDocument.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace app {

namespace {

// Menu pictures of the text commands: a "T" on a page, and a "T" inside a dashed area.
QIcon textPicture(bool area) {
    // A transparent 16×16 canvas. The area variant draws a dashed red border over all of it; the
    // page variant draws a white sheet 12 pixels wide starting at x=2.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (area) {
        p.setPen(QPen(QColor(200, 40, 40), 1, Qt::DashLine));
        p.drawRect(0, 0, 15, 15);
    } else {
        p.fillRect(2, 0, 12, 16, Qt::white);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(2, 0, 11, 15);
    }
    // The T's crossbar spans x 4–11, and its 2-pixel stem at x 7–8 sits centred under it.
    p.fillRect(4, 3, 8, 2, QColor(30, 60, 150));
    p.fillRect(7, 3, 2, 10, QColor(30, 60, 150));
    return QIcon(pixmap);
}

// Menu picture of the capture history: a small stack of pictures with a clock hand.
QIcon historyPicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(120, 120, 120));
    // The back card is drawn first so that the front card, drawn at (1,3), covers its lower left
    // part; the clock circle and its two hands go on top of both.
    p.fillRect(4, 0, 11, 9, QColor(210, 225, 245));
    p.drawRect(4, 0, 11, 9);
    p.fillRect(1, 3, 11, 9, QColor(250, 250, 250));
    p.drawRect(1, 3, 11, 9);
    p.setPen(QColor(30, 120, 60));
    p.drawEllipse(8, 8, 7, 7);
    p.drawLine(11, 9, 11, 12);
    p.drawLine(11, 12, 13, 12);
    return QIcon(pixmap);
}

} // namespace

void bindTextCommands(TFormMain& form) {
    auto* text = new text::TextCommands(form.pages(), &form, &form);
    text->setObjectName(QStringLiteral("TextCommands"));
    form.commands.bind(Command::TextExtract1Execute, [&form, text] {
        // The images tab is brought forward before extraction, so the command acts on pages the
        // user can see.
        form.showImagesTab();
        text->TextExtract1Execute();
    });
    // The area overlay of F3 with the capture options of the moment; its picture is read, never a page.
    form.commands.bind(Command::AreaText1Execute, [&form, text] {
        // runAwayFromEdge moves the main window to (1,1) while grabbing when it sits near a screen
        // edge, then restores its geometry. Any result other than a picture is dropped without a
        // message.
        form.captureCommands().runAwayFromEdge([&form, text] {
            const capture::CaptureResult result = form.ASGScreenCapture1().GrabArea();
            if (result.isPicture()) text->copyTextOf(result.bitmap);
        });
    });

    auto* extract = new QAction(QStringLiteral("텍스트 추출"), &form);
    extract->setObjectName(QStringLiteral("TextExtract1"));
    extract->setIcon(textPicture(false));
    extract->setStatusTip(QStringLiteral("|캡쳐 이미지(선택 영역)의 글자를 읽어 텍스트로"));
    // Like every action here, it runs the bound command instead of calling TextCommands directly.
    QObject::connect(extract, &QAction::triggered, &form,
                     [&form] { form.runCommand(Command::TextExtract1Execute); });
    auto* areaText = new QAction(QStringLiteral("영역의 텍스트를 클립보드로"), &form);
    areaText->setObjectName(QStringLiteral("AreaText1"));
    areaText->setIcon(textPicture(true));
    areaText->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    areaText->setShortcutContext(Qt::WindowShortcut);
    areaText->setStatusTip(QStringLiteral("|영역을 지정하면 그 안의 글자를 읽어 클립보드로 복사"));
    QObject::connect(areaText, &QAction::triggered, &form,
                     [&form] { form.runCommand(Command::AreaText1Execute); });
    // Adding the action to the form makes Ctrl+T work anywhere in the main window, even if the
    // capture menu below is not found.
    form.addAction(areaText);

    // The capture history: every capture of a capture command is recorded with the key that names it
    // when the page is saved; reading its text and keeping the cache within bounds happen off this thread.
    auto* history = new text::CaptureHistory(&form);
    history->setObjectName(QStringLiteral("CaptureHistory"));
    // history is the context object, so this connection ends if the history is destroyed.
    QObject::connect(&form.pages(), &workspace::ImageWorkspace::pageCaptured, history,
                     [history](workspace::ImagePage* page, const QString& kind) {
                         const QString key = history->record(page->image()->picture().image(), kind);
                         // The key is kept on the page itself, and the pageSaved handler below
                         // reads it back.
                         page->setProperty("historyKey", key);
                     });
    QObject::connect(&form.pages(), &workspace::ImageWorkspace::pageSaved, history,
                     [history](workspace::ImagePage* page, const QString& path) {
                         const QString key = page->property("historyKey").toString();
                         history->addFile(key, path);
                         // A page saved with a redaction replaces its capture in the history, so what
                         // was hidden is neither kept nor found by its text.
                         const auto* marks = workspace::annotate::MarkDocument::existing(page->image());
                         // existing returns no document for a page whose marks were never made,
                         // and then the recorded capture stays as it was.
                         if (marks &&
                             std::any_of(marks->marks().begin(), marks->marks().end(),
                                         [](const workspace::annotate::Mark& m) { return m.isRedaction(); }))
                             history->replacePicture(key, page->image()->picture().image());
                     });
    // Queued so the message box is shown later from the form's event loop, even when problem is
    // emitted from a worker thread or in the middle of a history call.
    QObject::connect(
        history, &text::CaptureHistory::problem, &form,
        [&form](const QString& message) { core::showMessage(&form, message, core::Icon::Warning); },
        Qt::QueuedConnection);
    // Started only after its signals are connected, so a problem from its first work still reaches
    // the form.
    history->start();
    // The QPointer lives on the heap so that every copy of the lambda shares one pointer. It
    // becomes null if the window is deleted, and the form's destroyed signal frees it.
    auto* historyForm = new QPointer<text::THistoryForm>();
    QObject::connect(&form, &QObject::destroyed, [historyForm] { delete historyForm; });
    form.commands.bind(Command::History1Execute, [&form, history, historyForm] {
        // The window is created on first use and reused after that. Each call refreshes it and
        // brings it to the front.
        if (!*historyForm) {
            *historyForm = new text::THistoryForm(*history, &form);
            QObject::connect(*historyForm, &text::THistoryForm::openRequested, &form,
                             [&form](const QImage& picture) {
                                 form.showImagesTab();
                                 form.pages().NewImagePage();
                                 // The picture opens as a new page with icon 0.
                                 form.pages().FillImagePage(picture, 0);
                             });
        }
        (*historyForm)->refresh();
        (*historyForm)->show();
        (*historyForm)->raise();
        (*historyForm)->activateWindow();
    });
    auto* historyAction = new QAction(QStringLiteral("캡쳐 기록"), &form);
    historyAction->setObjectName(QStringLiteral("History1"));
    historyAction->setIcon(historyPicture());
    historyAction->setStatusTip(QStringLiteral("|지난 캡쳐를 그 안의 글자로 찾기"));
    QObject::connect(historyAction, &QAction::triggered, &form,
                     [&form] { form.runCommand(Command::History1Execute); });

    // The menu is looked up by object name; if it is missing, the actions are still registered
    // below.
    if (QMenu* captureMenu = form.menuBar()->findChild<QMenu*>(QStringLiteral("캡쳐하기"))) {
        captureMenu->addSeparator();
        captureMenu->addAction(extract);
        captureMenu->addAction(areaText);
        captureMenu->addAction(historyAction);
    }
    // menuItems is keyed by each action's object name.
    form.menuItems.insert(extract->objectName(), extract);
    form.menuItems.insert(areaText->objectName(), areaText);
    form.menuItems.insert(historyAction->objectName(), historyAction);
    QMenu* popup = form.pages().PopupMenu1();
    popup->addSeparator();
    // Only text extraction is added to the page's pop-up menu.
    popup->addAction(extract);
}

} // namespace app
