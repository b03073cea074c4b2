#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QCheckBox;
class QWidget;

namespace web {

class TWebBrowser;

// The work of the guide tab: its browser, the guide pages, back and forward, favourites and the text
// capture. The browser is made the first time the tab is shown or used, so a program that never shows
// the tab never starts the web engine.
class GuideBrowser : public QObject {
    Q_OBJECT
public:
    GuideBrowser(QWidget* panel7, QWidget* mainWindow, QCheckBox* checkText, QCheckBox* checkWeb,
                 QObject* parent = nullptr);

    TWebBrowser* WebBrowser1(); // made on first use
    bool hasBrowser() const { return browser_ != nullptr; }
    // Loads `target` in the tab; before the browser exists the address waits for it.
    void Navigate(const QString& target);
    QString pendingAddress() const { return pending_; }

    // A page of the maker's site by its path ("/Pixora60.htm"): on the site when its address is set,
    // otherwise the page that ships with the program (AppDir/guide/...).
    static QString guideAddress(const QString& path);
    static QString startPage();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button9Click();
    void WbButton1Click();
    void WbButton2Click();
    void WbButton3Click();
    void FavoritesMenu1UrlClick(const QUrl& url);
    static void Button8Click(QWidget* mainWindow);

    QStringList Memo1; // the captured page text, a line per entry

    // How things leave the program; tests replace them.
    std::function<bool(const QString&)> openExternally;
    std::function<std::optional<QString>()> askAddress;

signals:
    void textSaved(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveText(const QString& text);
    void openAddress(const QUrl& url);

    QWidget* panel7_;
    QWidget* mainWindow_;
    QCheckBox* checkText_;
    QCheckBox* checkWeb_;
    TWebBrowser* browser_ = nullptr;
    QString pending_;
};

} // namespace web
