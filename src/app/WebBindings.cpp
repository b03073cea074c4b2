#include "app/Bindings.h"
#include "app/CommandTable.h"
#include "app/GuideTab.h"
#include "app/TFormMain.h"
#include "output/launch/TF_WebSite.h"
#include "web/Favourites.h"
#include "web/GuideBrowser.h"
#include "web/WebCaptureCommand.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>

namespace app {

void bindWebCommands(TFormMain& form) {
    auto* capture = new web::WebCaptureCommand(form.pages(), &form, &form);
    capture->setObjectName(QStringLiteral("WebCapture"));
    form.relay(Command::Sp15, [capture] { capture->Sp15Click(); });
    form.relay(Command::Sp16, [capture] { capture->Sp16Click(); });

    GuideTab* tab = form.guideTab;
    auto* guide = new web::GuideBrowser(tab->Panel7, &form, tab->CheckText1, tab->CheckWeb1, &form);
    guide->setObjectName(QStringLiteral("GuideBrowser"));
    using G = web::GuideBrowser;
    const std::pair<QPushButton*, void (G::*)()> buttons[] = {
        {tab->Button1, &G::Button1Click},     {tab->Button2, &G::Button2Click},
        {tab->Button3, &G::Button3Click},     {tab->Button5, &G::Button5Click},
        {tab->Button6, &G::Button6Click},     {tab->Button7, &G::Button7Click},
        {tab->Button9, &G::Button9Click},     {tab->WbButton2, &G::WbButton2Click},
        {tab->WbButton3, &G::WbButton3Click},
    };
    for (const auto& [b, handler] : buttons)
        QObject::connect(b, &QPushButton::clicked, guide, handler);
    // "URL" opens the address window, which shows the typed site in this browser (or outside, as
    // CheckWeb1 says); without that window the browser asks for the address itself.
    if (auto* site = form.findChild<output::TF_WebSite*>(QStringLiteral("F_WebSite"))) {
        site->navigateGuide = [guide](const QUrl& url) { guide->Navigate(url.toString()); };
        QObject::connect(tab->WbButton1, &QPushButton::clicked, site, [site] { site->exec(); });
    } else {
        QObject::connect(tab->WbButton1, &QPushButton::clicked, guide, &G::WbButton1Click);
    }
    QObject::connect(tab->Button4, &QPushButton::clicked, &form,
                     [&form] { form.runCommand(Command::Button4Click); });
    QObject::connect(tab->Button8, &QPushButton::clicked, &form,
                     [&form] { web::GuideBrowser::Button8Click(&form); });

    // The guide page of this version; the browser loads it once the tab is on screen.
    guide->Navigate(web::GuideBrowser::startPage());
    form.navigateGuide = [guide](const QString& address) { guide->Navigate(address); };

    if (auto* menu = form.menuBar()->findChild<QMenu*>(menuTitle(Menu::Favourites))) {
        // Read on a worker thread: a large browser profile must not hold up the window.
        web::fillFavouritesMenuLater(
            menu,
            [folder = web::favouritesFolder(), home = QDir::homePath(),
             config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)] {
                return web::readAllFavourites(folder, home, config);
            },
            [guide](const QUrl& url) { guide->FavoritesMenu1UrlClick(url); });
    }
}

} // namespace app
