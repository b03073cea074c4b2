#include "web/TWebBrowser.h"

#include "web/WebEngineSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace web {

namespace {

// How long to wait for the engine to lay a page out at a new size before giving up.
constexpr int kLayoutAttempts = 3000;
constexpr int kPollMs = 4;
// The engine keeps about this much of a page painted at once.
constexpr int kTilePixels = 8 * 1024 * 1024;
// How long to wait for the view to show a change before giving up (about 5 s).
constexpr int kGrabAttempts = 1000;
constexpr int kGrabPollMs = 5;

// The page of a program browser: refuses addresses that would hand over to another program, and in a
// hidden browser keeps page scripts from opening dialogs nobody can see.
class ProgramPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    bool quiet = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return TWebBrowser::isOpenableAddress(url);
    }
    void javaScriptAlert(const QUrl& origin, const QString& text) override {
        if (!quiet) QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
        return quiet ? false : QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                          QString* result) override {
        return quiet ? false : QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }
};

QWidget* prepared(QWidget* parent) {
    prepareWebEngine();
    return parent;
}

} // namespace

bool TWebBrowser::isOpenableAddress(const QUrl& url) {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("file"), QStringLiteral("about"),
                                        QStringLiteral("data"), QStringLiteral("blob")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

TWebBrowser::TWebBrowser(QWidget* parent)
    : QWebEngineView(prepared(parent))
    , alive_(std::make_shared<bool>(true)) {
    setPage(new ProgramPage(this));
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        readyState_ = ReadyLoading;
        emit StatusTextChange(url().toDisplayString() + QStringLiteral(" 여는 중..."));
    });
    connect(this, &QWebEngineView::loadProgress, this, [this](int p) { emit ProgressChange(p, 100); });
    connect(page(), &QWebEnginePage::linkHovered, this,
            [this](const QString& link) { emit StatusTextChange(link); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        readyState_ = ReadyComplete;
        loadFailed_ = !ok;
        emit NavigateComplete2(url());
        // A failed load completes too: the view then shows the engine's own error page.
        emit StatusTextChange(ok ? QStringLiteral("완료")
                                 : QStringLiteral("페이지를 열 수 없습니다: ") + url().toDisplayString());
        emit DocumentComplete(url());
    });
}

TWebBrowser::~TWebBrowser() {
    *alive_ = false;
}

void TWebBrowser::setQuietDialogs(bool quiet) {
    static_cast<ProgramPage*>(page())->quiet = quiet;
}

void TWebBrowser::Navigate(const QString& target) {
    const QString t = target.trimmed();
    QUrl url;
    if (t.isEmpty())
        url = QUrl(QStringLiteral("about:blank"));
    else if (QDir::isAbsolutePath(t) && QFileInfo::exists(t))
        url = QUrl::fromLocalFile(t);
    else
        url = QUrl::fromUserInput(t, QDir::currentPath(), QUrl::AssumeLocalFile);
    readyState_ = ReadyLoading;
    loadFailed_ = false;
    if (!isOpenableAddress(url)) return;
    load(url);
}

bool TWebBrowser::GoBack() {
    if (!history()->canGoBack()) return false;
    back();
    return true;
}

bool TWebBrowser::GoForward() {
    if (!history()->canGoForward()) return false;
    forward();
    return true;
}

void TWebBrowser::setLeft(int x) {
    move(x, y());
}

void TWebBrowser::setClientSize(const QSize& size) {
    resize(size);
}

void TWebBrowser::runScript(const QString& script, std::function<void(const QVariant&)> done) {
    std::weak_ptr<bool> alive = alive_;
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [alive, done = std::move(done)](const QVariant& result) {
                              if (auto a = alive.lock(); a && *a) done(result);
                          });
}

void TWebBrowser::HideOverflowAndMeasure(std::function<void(std::optional<QSize>)> done) {
    runScript(QStringLiteral("(function(){var b=document.body;if(!b)return null;"
                             "b.style.overflowX='hidden';b.style.overflowY='hidden';"
                             "return [b.scrollWidth,b.scrollHeight];})()"),
              [done = std::move(done)](const QVariant& v) {
                  const QVariantList l = v.toList();
                  if (l.size() != 2) return done(std::nullopt);
                  done(QSize(l[0].toInt(), l[1].toInt()));
              });
}

void TWebBrowser::BodyInnerText(std::function<void(std::optional<QString>)> done) {
    runScript(QStringLiteral("(function(){var b=document.body;return b?b.innerText:null;})()"),
              [done = std::move(done)](const QVariant& v) {
                  if (v.typeId() != QMetaType::QString) return done(std::nullopt);
                  done(v.toString());
              });
}

void TWebBrowser::waitForViewport(const QSize& size, int attempt, std::function<void(bool)> done) {
    runScript(QStringLiteral("[window.innerWidth,window.innerHeight]"),
              [this, size, attempt, done = std::move(done)](const QVariant& v) mutable {
                  const QVariantList l = v.toList();
                  if (l.size() == 2 && l[0].toInt() == size.width() && l[1].toInt() == size.height())
                      return done(true);
                  if (attempt >= kLayoutAttempts) return done(false);
                  QTimer::singleShot(kPollMs, this, [this, size, attempt, done = std::move(done)]() mutable {
                      waitForViewport(size, attempt + 1, std::move(done));
                  });
              });
}

QImage TWebBrowser::grabPicture() {
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int TWebBrowser::tileHeightFor(int width) const {
    if (tileHeight > 0) return tileHeight;
    return std::clamp(kTilePixels / std::max(width, 1), 256, 32768);
}

namespace {
// A strip of this many rows below the painted rows carries a colour that changes with every tile.
// It is set in the same script step as the scroll, so a grab whose strip shows the new colour shows
// the new scroll position too; the strip itself never enters the picture. Room of the same height
// below the document lets its last rows scroll above the strip.
constexpr int kMarkRows = 8;

QRgb markColour(int token) {
    return qRgb(token * 67 % 256, (token * 151 + 80) % 256, (token * 29 + 160) % 256);
}
} // namespace

void TWebBrowser::PaintPage(const QSize& size, std::function<void(QImage)> done) {
    if (size.isEmpty()) return done(QImage());
    const int tile = std::min(size.height(), tileHeightFor(size.width()));
    auto picture = std::make_shared<QImage>(size, QImage::Format_RGB32);
    if (picture->isNull()) return done(QImage());
    picture->fill(Qt::white);
    const QSize view(size.width(), tile + kMarkRows);
    resize(view);
    waitForViewport(view, 0, [this, picture, tile, done = std::move(done)](bool laidOut) {
        if (!laidOut) return done(QImage());
        if (tile >= picture->height()) return paintTile(picture, 0, tile, done);
        runScript(pinScript(picture->height()),
                  [this, picture, tile, done](const QVariant&) { paintTile(picture, 0, tile, done); });
    });
}

// In one piece the view is as tall as the page, so fixed parts stand where the page's top has them,
// the bottom ones at the page's end, and sticky parts never stick. Tiles have a short view that
// scrolls: there a fixed or sticky part would show again in every tile, over the content. So before
// tiling, fixed parts become absolute within a root as tall as the page (a part inside another
// positioned box is moved back to where the view showed it) and sticky parts stay in the flow. The
// room that lets the last rows scroll above the strip then lies below the root, so it does not make
// the root taller.
QString TWebBrowser::pinScript(int pageHeight) {
    return QStringLiteral(
               "(function(h){window.scrollTo(0,0);var d=document.documentElement;if(!d)return;"
               "var i='important';d.style.setProperty('position','relative',i);"
               "d.style.setProperty('min-height',h+'px',i);var fixed=[],sticky=[];"
               "var all=document.querySelectorAll('*');for(var k=0;k<all.length;++k){var e=all[k];"
               "if(e.id==='__pixoraMark'||e.id==='__pixoraRoom')continue;var p=getComputedStyle(e).position;"
               "if(p==='fixed')fixed.push([e,e.getBoundingClientRect()]);else "
               "if(p==='sticky')sticky.push(e);}"
               "sticky.forEach(function(e){e.style.setProperty('position','relative',i);"
               "['top','bottom','left','right'].forEach(function(s){e.style.setProperty(s,'auto',i);});});"
               "fixed.forEach(function(f){f[0].style.setProperty('position','absolute',i);});"
               "fixed.forEach(function(f){var e=f[0],o=e.offsetParent;if(!o||o===d||o===document.body)return;"
               "var now=e.getBoundingClientRect(),c=getComputedStyle(e);"
               "e.style.setProperty('top',(parseFloat(c.top)||0)+f[1].top-now.top+'px',i);"
               "e.style.setProperty('bottom','auto',i);"
               "e.style.setProperty('left',(parseFloat(c.left)||0)+f[1].left-now.left+'px',i);"
               "e.style.setProperty('right','auto',i);});"
               "var r=document.getElementById('__pixoraRoom');if(!r){r=document.createElement('pixora-room');"
               "r.id='__pixoraRoom';d.appendChild(r);}"
               "r.style.cssText=['display:block','position:absolute','left:0','top:'+h+'px','width:1px',"
               "'height:%1px','margin:0','padding:0','border:0',''].join(' !important;');})(%2)")
        .arg(kMarkRows)
        .arg(pageHeight);
}

// Scrolls so that row `top` of the page is at the top of the view, waits until the view shows it,
// and copies the rows it shows. The last tile may stop short of `top` when the page cannot scroll
// further; the rows are then taken from wherever they are in the view.
void TWebBrowser::paintTile(std::shared_ptr<QImage> picture, int top, int tileHeight,
                            std::function<void(QImage)> done) {
    if (top >= picture->height()) {
        runScript(QStringLiteral("(function(){var m=document.getElementById('__pixoraMark');if(m)m.remove();"
                                 "m=document.getElementById('__pixoraRoom');if(m)m.remove();"
                                 "window.scrollTo(0,0);})()"),
                  [](const QVariant&) {});
        return done(*picture);
    }
    const int token = ++frameToken_;
    const QColor mark(markColour(token));
    runScript(
        QStringLiteral(
            "(function(){var i=' !important;';var m=document.getElementById('__pixoraMark');if(!m){"
            "m=document.createElement('pixora-mark');m.id='__pixoraMark';m.style.cssText=['display:block',"
            "'position:fixed','left:0','right:0','bottom:0','width:auto','height:%1px','margin:0','padding:0'"
            ","
            "'border:0','z-index:2147483647','pointer-events:none',''].join(i);"
            "document.documentElement.appendChild(m);}"
            "if(!document.getElementById('__pixoraRoom')){"
            "var "
            "r=document.createElement('pixora-room');r.id='__pixoraRoom';r.style.cssText=['display:block',"
            "'position:static','height:%1px','margin:0','padding:0','border:0',''].join(i);"
            "document.documentElement.appendChild(r);}"
            "m.style.setProperty('background','%2','important');window.scrollTo(0,%3);return "
            "window.scrollY;})()")
            .arg(kMarkRows)
            .arg(mark.name())
            .arg(top),
        [this, picture, top, tileHeight, token, done = std::move(done)](const QVariant& v) {
            const int scrolled = qRound(v.toDouble());
            grabMarked(token, 0, [this, picture, top, tileHeight, scrolled, done](QImage view) {
                if (view.isNull()) return done(QImage());
                stitchTile(picture, view, top, tileHeight, scrolled, done);
            });
        });
}

void TWebBrowser::grabMarked(int token, int attempt, std::function<void(QImage)> done) {
    // Only the strip is grabbed while waiting; the whole view once the strip shows the new colour.
    const QImage strip = grab(QRect(0, height() - kMarkRows, width(), kMarkRows))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QRgb want = markColour(token) & 0xffffff;
    const int row = strip.height() / 2;
    if (!strip.isNull() && (strip.pixel(0, row) & 0xffffff) == want &&
        (strip.pixel(strip.width() / 2, row) & 0xffffff) == want) {
        QImage view = grabPicture();
        const int markRow = view.height() - kMarkRows / 2;
        if (markRow >= 0 && (view.pixel(0, markRow) & 0xffffff) == want) return done(std::move(view));
    }
    if (attempt >= kGrabAttempts) return done(QImage());
    QTimer::singleShot(kGrabPollMs, this, [this, token, attempt, done = std::move(done)]() mutable {
        grabMarked(token, attempt + 1, std::move(done));
    });
}

void TWebBrowser::stitchTile(std::shared_ptr<QImage> picture, const QImage& view, int top, int tileHeight,
                             int scrolled, std::function<void(QImage)> done) {
    const int from = top - scrolled; // row of the view that holds page row `top`
    const int shown = view.height() - kMarkRows;
    const int rows = std::min({tileHeight, picture->height() - top, shown - from});
    if (from < 0 || rows <= 0) return done(QImage());
    QPainter p(picture.get());
    p.drawImage(QPoint(0, top), view, QRect(0, from, picture->width(), rows));
    // Rows below the document's end (the extra rows of the picture) keep the page's colour.
    if (rows < std::min(tileHeight, picture->height() - top)) {
        const QColor fill = view.pixelColor(view.width() - 1, shown - 1);
        p.fillRect(0, top + rows, picture->width(), picture->height() - top - rows, fill);
        p.end();
        return paintTile(picture, picture->height(), tileHeight, done);
    }
    p.end();
    paintTile(picture, top + rows, tileHeight, done);
}

} // namespace web
