#include "app/StartUp.h"

#include "app/TFormMain.h"
#include "app/TSplashForm.h"
#include "controls/TMyHintWindow.h"
#include "core/MessagePort.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {
// The program's Windows fonts map to the Korean fonts of this system.
void installFontSubstitutes() {
    const QStringList korean = {QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic"),
                                QStringLiteral("Noto Sans CJK KR")};
    for (const char* name : {"굴림", "맑은 고딕", "돋움", "바탕"})
        QFont::insertSubstitutions(QString::fromUtf8(name), korean);
}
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
    installFontSubstitutes();
    installKoreanQtTexts(application);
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
