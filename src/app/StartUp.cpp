#include "app/StartUp.h"

#include "app/AppIcon.h"
#include "app/TFormMain.h"
#include "app/TSplashForm.h"
#include "controls/TMyHintWindow.h"
#include "core/KoreanFonts.h"
#include "core/MessagePort.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {
// Qt's own dialogs (file dialogs, standard buttons) speak Korean like the rest of the program.
void installKoreanQtTexts(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
} // namespace

std::unique_ptr<TFormMain> startUp(QApplication& application, int splashMilliseconds) {
    core::installKoreanFontSubstitutes();
    installKoreanQtTexts(application);
    // Every window of the program, the splash first, carries the program's icon.
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.veltrane.pixora"));
    TSplashForm splash(splashMilliseconds);
    splash.show();
    splash.repaint();
    QCoreApplication::processEvents();

    core::setApplicationTitle(QStringLiteral("Pixora6.0"));
    installHintLook(application);
    splash.repaint();

    auto main = std::make_unique<TFormMain>();

    splash.waitUntilClosable();
    return main;
}

} // namespace app
