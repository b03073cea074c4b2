#include "web/HotKeyCaptureCommand.h"

#include "core/MessagePort.h"
#include "platform/Platform.h"
#include "web/TfmHotKeyCapture.h"
#include "web/TfmHotKeyMsg.h"
#include "workspace/ImageWorkspace.h"

#include <QStringList>
#include <QWidget>

namespace web {

namespace {

const QString kNoGlobalKeysText = QStringLiteral(
    "앗! 이 데스크톱(Wayland)에서는 다른 프로그램을 쓰는 동안 누른 F11 키가 Pixora에 전달되지 않아 "
    "외부캡쳐를 기다릴 수 없습니다.\n"
    "데스크톱의 단축키 설정에서 원하는 키에 다음 명령을 지정하면 그 키로 화면을 캡쳐할 수 있습니다:\n"
    "pixora --capture screen");

QString keyName(Qt::Key key) {
    return key == Qt::Key_Escape ? QStringLiteral("Esc") : QStringLiteral("F11");
}

// Puts the program back on the screen and in front, whatever ended the wait.
struct ComeBack {
    platform::WindowSystem& windows;
    QList<QWidget*> hidden;
    QWidget* mainWindow;
    ~ComeBack() {
        windows.restoreApplication(hidden);
        if (mainWindow) {
            mainWindow->raise();
            mainWindow->activateWindow();
        }
    }
};

} // namespace

HotKeyCaptureCommand::HotKeyCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow,
                                           platform::WindowSystem& windows, QObject* parent)
    : QObject(parent)
    , createHotkeys(platform::createGlobalHotkeys)
    , pages_(pages)
    , mainWindow_(mainWindow)
    , windows_(windows) {}

void HotKeyCaptureCommand::Sp17Click() {
    const bool includePointer = ShowHotKeyInstructions(mainWindow_);
    std::optional<QImage> picture = RunHotKeyCapture(includePointer);
    if (!picture) return;
    if (picture->isNull()) {
        // Where the desktop hands out the screen (Wayland) it may have said why it did not.
        const QString why = platform::screenGrabber().failureText();
        if (!why.isEmpty())
            core::showMessage(mainWindow_, why);
        else
            core::showMessage(mainWindow_, QStringLiteral("화면을 읽을 수 없습니다."), core::Icon::Critical);
        return;
    }
    pages_.NewImagePage();
    pages_.FillImagePage(*picture, kPageIcon);
    pages_.announceCapture(QStringLiteral("hotkey"));
}

std::optional<QImage> HotKeyCaptureCommand::RunHotKeyCapture(bool includePointer) {
    auto form = std::make_unique<TfmHotKeyCapture>(createHotkeys());
    form->IncludePointer = includePointer;
    if (!form->keysReachFromOtherPrograms()) {
        // The key would never arrive: say so, and how to take the picture on this desktop instead.
        form.reset();
        core::showMessage(mainWindow_, kNoGlobalKeysText);
        return std::nullopt;
    }
    if (!form->refusedKeys().isEmpty()) {
        // Waiting without both keys could leave the program out of sight with no way back.
        QStringList held;
        for (Qt::Key key : form->refusedKeys())
            held << keyName(key);
        form.reset();
        core::showMessage(
            mainWindow_,
            QStringLiteral("앗! 다른 프로그램이 %1 키를 사용하고 있어 외부캡쳐를 할 수 없습니다.\n"
                           "그 프로그램을 닫은 다음 다시 실행하세요.")
                .arg(held.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    if (onWaitWindow) onWaitWindow(*form);

    std::optional<QImage> result;
    {
        ComeBack comeBack{windows_, windows_.hideApplication(), mainWindow_};
        form->exec();
        result = form->HotKeyResult;
        form.reset(); // the keys go back before the program shows again
    }
    return result;
}

} // namespace web
