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
// The program speaks Korean whatever the desktop's language: its locale (dates and names in Qt's own
// dialogs, and the web engine, which takes its language from it when it starts) and Qt's own texts
// (file dialogs, standard buttons, the web views' menus).
void useKorean(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QLocale(QLocale::Korean), catalogue, QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
}
} // namespace

std::unique_ptr<TFormMain> startUp(QApplication& application, int splashMilliseconds) {
    core::installKoreanFontSubstitutes();
    useKorean(application);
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
