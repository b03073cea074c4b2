/*
 * Drives the guide tab: a browser widget made on demand, guide pages taken from the site or from
 * the copies under the program folder, opening addresses, and saving a page's text. Navigate holds
 * one waiting address until WebBrowser1 makes the browser. That happens on the first Show of
 * panel7 through the event filter, or in any handler that needs the browser. Typed and favourite
 * addresses both go through openAddress, which checks them and then loads them in the tab or hands
 * them to the desktop. Page text goes from Button2Click's callback to saveText, which fills Memo1,
 * asks for a name, writes the file and emits textSaved.
 */
#include "web/GuideBrowser.h"

#include "core/AppPaths.h"
#include "core/DateStamp.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "core/SafeFileWriter.h"
#include "core/SiteAddresses.h"
#include "platform/Shell.h"
#include "web/Favourites.h"
#include "web/PageText.h"
#include "web/TWebBrowser.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace web {

namespace {
// Messages used by the handlers below: an existing file name, unreadable page text, a failed save,
// no earlier page, no later page, and a refused address.
const QString kDuplicate = QStringLiteral("앗! 동일한 이름의 파일이 있습니다..!");
const QString kNoText = QStringLiteral("앗! 이 페이지의 텍스트를 읽을 수 없습니다..!");
const QString kNotSaved = QStringLiteral("앗! 텍스트 파일을 저장할 수 없습니다..!");
const QString kFirst = QStringLiteral("처음입니다..!");
const QString kLast = QStringLiteral("맨끝입니다..!");
const QString kBadAddress = QStringLiteral(
    "앗! 열 수 없는 주소입니다..!\n\r웹 페이지(http, https)와 문서 파일 주소만 열 수 있습니다.");
} // namespace

// openExternally defaults to the desktop's document opener. When panel7 is null no filter is
// installed, so the browser is only made when a handler first asks for it.
GuideBrowser::GuideBrowser(QWidget* panel7, QWidget* mainWindow, QCheckBox* checkText, QCheckBox* checkWeb,
                           QObject* parent)
    : QObject(parent)
    , openExternally([](const QString& target) { return platform::openDocument(target); })
    , panel7_(panel7)
    , mainWindow_(mainWindow)
    , checkText_(checkText)
    , checkWeb_(checkWeb) {
    askAddress = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(mainWindow_, QStringLiteral("사이트 주소로 접속"),
                                                   QStringLiteral("사이트 주소(url):"), QLineEdit::Normal,
                                                   QStringLiteral("http://"), &ok);
        if (!ok) return std::nullopt;
        return text;
    };
    if (panel7_) panel7_->installEventFilter(this);
}

// The zero-delay timer makes the browser only after the Show event has been handled. Several Shows
// before it fires are harmless, because WebBrowser1 returns early once browser_ exists. The base
// call's result is returned, so the event is never swallowed.
bool GuideBrowser::eventFilter(QObject* watched, QEvent* event) {
    // The browser is made once the tab has been shown, after the window is on screen.
    if (watched == panel7_ && event->type() == QEvent::Show && !browser_)
        QTimer::singleShot(0, this, [this] { WebBrowser1(); });
    return QObject::eventFilter(watched, event);
}

// Idempotent: only the first call creates the widget. It adds the widget to panel7's layout when
// there is one and replays the waiting address, then clears it so it is not loaded again.
TWebBrowser* GuideBrowser::WebBrowser1() {
    if (browser_) return browser_;
    browser_ = new TWebBrowser(panel7_);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    if (panel7_ && panel7_->layout()) panel7_->layout()->addWidget(browser_);
    browser_->Navigate(pending_);
    pending_.clear();
    return browser_;
}

// Before the browser exists, only the last address is kept; each call replaces the one before.
void GuideBrowser::Navigate(const QString& target) {
    if (browser_)
        browser_->Navigate(target);
    else
        pending_ = target;
}

// With no site address, only the file name part of `path` is kept: "/Pixora6-2.htm" becomes the
// program's "guide/Pixora6-2.htm".
QString GuideBrowser::guideAddress(const QString& path) {
    const QUrl site = core::SiteAddresses::sitePage(path);
    if (!site.isEmpty()) return site.toString();
    return core::AppPaths::path(QStringLiteral("guide/") + QFileInfo(path).fileName());
}

// The site's guide page wins; otherwise this is the same page Button1Click loads.
QString GuideBrowser::startPage() {
    const QUrl site = core::SiteAddresses::guidePage();
    return site.isEmpty() ? guideAddress(QStringLiteral("/Pixora60.htm")) : site.toString();
}

// Buttons 1, 5, 6 and 7 each load one fixed guide page in the tab.
void GuideBrowser::Button1Click() {
    Navigate(guideAddress(QStringLiteral("/Pixora60.htm")));
}
void GuideBrowser::Button5Click() {
    Navigate(guideAddress(QStringLiteral("/Pixora6-2.htm")));
}
void GuideBrowser::Button6Click() {
    Navigate(guideAddress(QStringLiteral("/Pixora6-3.htm")));
}
void GuideBrowser::Button7Click() {
    Navigate(guideAddress(QStringLiteral("/Pixora6-4.htm")));
}

// Opens the frame page outside the tab: the site's copy when the site address is set, else the
// local one.
void GuideBrowser::Button9Click() {
    const QUrl home = core::SiteAddresses::sitePage(QStringLiteral("/frame1.htm"));
    openExternally(home.isEmpty() ? core::AppPaths::path(QStringLiteral("guide/frame1.htm"))
                                  : home.toString());
}

void GuideBrowser::Button3Click() {
    // The folder is created first, so the desktop is never asked to open a folder that does not
    // exist.
    core::ForceFolder(core::AppPaths::captureTextFolder());
    openExternally(core::AppPaths::captureTextFolder());
}

void GuideBrowser::Button8Click(QWidget* mainWindow) {
    // 852 x 645 is the size of the whole window with its frame; the frame's part is what the window
    // manager adds around the client area (nothing while the window has no frame yet).
    constexpr QSize outer(852, 645);
    // The frame's share is the outer size minus the client size. For example, 860x676 outer around
    // 852x645 gives 8x31, so the client is resized to 844x614.
    const QSize frame = mainWindow->frameGeometry().size() - mainWindow->geometry().size();
    mainWindow->resize(outer - frame);
    const QScreen* screen = mainWindow->screen();
    // Without a screen the window is resized but left where it is.
    if (!screen) return;
    // On a 1920x1080 screen the frame lands at ((1920-852)/2, (1080-645)/2) = (534, 217), with
    // integer division.
    const QSize s = screen->geometry().size();
    // A top-level window's position is the position of its frame.
    mainWindow->move((s.width() - outer.width()) / 2, (s.height() - outer.height()) / 2);
}

void GuideBrowser::WbButton2Click() {
    // Both of these buttons make the browser if it does not exist yet. A false answer from GoBack
    // or GoForward only shows a message.
    if (!WebBrowser1()->GoBack()) core::showMessage(mainWindow_, kFirst, core::Icon::Information);
}

void GuideBrowser::WbButton3Click() {
    if (!WebBrowser1()->GoForward()) core::showMessage(mainWindow_, kLast, core::Icon::Information);
}

// The address check comes first, so both routes refuse the same addresses. A null checkWeb counts
// as unticked, and the page then loads in the tab.
void GuideBrowser::openAddress(const QUrl& url) {
    if (!isFavouriteAddress(url)) {
        core::showMessage(mainWindow_, kBadAddress, core::Icon::Information);
        return;
    }
    if (checkWeb_ && checkWeb_->isChecked()) {
        // The desktop would run a program file or a launcher named by a local address.
        const QFileInfo local(url.toLocalFile());
        if (url.isLocalFile() && local.isFile() &&
            (local.isExecutable() ||
             local.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)) {
            core::showMessage(mainWindow_, kBadAddress, core::Icon::Information);
            return;
        }
        // Local files are handed over as plain paths and everything else as the full address text.
        openExternally(url.isLocalFile() ? url.toLocalFile() : url.toString());
    } else
        Navigate(url.toString());
}

// A favourite gets exactly the same checks as a typed address.
void GuideBrowser::FavoritesMenu1UrlClick(const QUrl& url) {
    openAddress(url);
}

void GuideBrowser::WbButton1Click() {
    const std::optional<QString> typed = askAddress ? askAddress() : std::nullopt;
    if (!typed || typed->trimmed().isEmpty()) return;
    openAddress(QUrl::fromUserInput(typed->trimmed()));
}

void GuideBrowser::Button2Click() {
    // The page text comes back through the callback. nullopt means it could not be read, and no
    // file dialog is shown.
    WebBrowser1()->BodyInnerText([this](std::optional<QString> text) {
        if (!text) {
            core::showMessage(mainWindow_, kNoText, core::Icon::Critical);
            return;
        }
        saveText(*text);
    });
}

void GuideBrowser::saveText(const QString& text) {
    // Memo1 is replaced before the dialog opens, so it holds the lines even when the save is
    // cancelled.
    Memo1 = splitPageText(text);
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Save;
    request.directory = core::AppPaths::captureTextFolder();
    request.fileName = core::DateStamp() + QStringLiteral(".txt");
    request.filter = QStringLiteral("Text File (*.txt)");
    request.confirmOverwrite = false; // an existing name is refused below, never replaced
    const std::optional<QString> chosen = core::fileDialogPort().run(mainWindow_, request);
    if (!chosen || chosen->isEmpty()) return;
    // The existence check uses the name after ".txt" is added. Choosing "notes" is refused when
    // "notes.txt" already exists.
    const QString path = pageTextFileName(*chosen);
    if (QFileInfo::exists(path)) {
        core::showMessage(mainWindow_, kDuplicate, core::Icon::Information);
        return;
    }
    // The write reports its error text, which goes into the message.
    if (const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, pageTextBytes(Memo1));
        !written) {
        core::showMessage(mainWindow_, kNotSaved + QStringLiteral("\n\r") + written.error,
                          core::Icon::Critical);
        return;
    }
    // textSaved is emitted only after a complete write.
    emit textSaved(path);
    // A null checkText counts as unticked, so the saved file is then opened on the desktop.
    if (!checkText_ || !checkText_->isChecked()) openExternally(path);
}

} // namespace web
