#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>

namespace web {

// The program's web browser: a web view with exactly the operations the guide tab, the whole-page
// capture and the service pages use. Queries of the document run in the engine and answer through a
// callback; a browser destroyed before the answer drops it.
class TWebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);
    ~TWebBrowser() override;

    // Loads a web address or a full local path; an empty target shows an empty page. Returns at once.
    void Navigate(const QString& target);
    // False when there is no earlier (later) page.
    bool GoBack();
    bool GoForward();

    enum { ReadyUninitialized = 0, ReadyLoading = 1, ReadyComplete = 4 };
    int ReadyState() const { return readyState_; }
    // The last load ended without the document (no server, a missing file); the view shows the
    // engine's error page instead, and DocumentComplete still follows.
    bool LoadFailed() const { return loadFailed_; }

    // Position and client size; sizes larger than the screen lay the page out at that size.
    void setLeft(int x);
    void setClientSize(const QSize& size);
    QSize clientSize() const { return size(); }

    // Hides the body's scroll bars (overflow hidden both ways) and reports the body's scroll size.
    // Nothing when there is no document body or the document refuses.
    void HideOverflowAndMeasure(std::function<void(std::optional<QSize>)> done);
    // The body's text with its line breaks; nothing when there is no body.
    void BodyInnerText(std::function<void(std::optional<QString>)> done);
    // Lays the page out at `size` and paints it into a picture of exactly that size. A null picture
    // when the engine gave up (the renderer ended, the layout never arrived).
    void PaintPage(const QSize& size, std::function<void(QImage)> done);

    // The engine keeps only so much of a page painted at once (beyond it parts of a huge view stay
    // blank), so a page taller than one tile is painted in tiles, scrolled one below the other and
    // stitched; fixed and sticky parts are pinned first so that they show once, as in one piece.
    // Zero: tiles of about 8 million pixels; otherwise tiles of this height.
    int tileHeight = 0;
    int tileHeightFor(int width) const;
    // When set, scripts of the page cannot open alert, confirm or prompt boxes (a hidden browser).
    void setQuietDialogs(bool quiet);

    // Which addresses a browser of the program may open; nothing that would start a program.
    static bool isOpenableAddress(const QUrl& url);

signals:
    void NavigateComplete2(const QUrl& url);
    void DocumentComplete(const QUrl& url); // the top-level document only
    void ProgressChange(int progress, int progressMax);
    void StatusTextChange(const QString& text);

private:
    static QString pinScript(int pageHeight);
    void runScript(const QString& script, std::function<void(const QVariant&)> done);
    void waitForViewport(const QSize& size, int attempt, std::function<void(bool)> done);
    void paintTile(std::shared_ptr<QImage> picture, int top, int tileHeight,
                   std::function<void(QImage)> done);
    QImage grabPicture();
    void grabMarked(int token, int attempt, std::function<void(QImage)> done);
    void stitchTile(std::shared_ptr<QImage> picture, const QImage& tile, int top, int tileHeight,
                    int scrolled, std::function<void(QImage)> done);

    std::shared_ptr<bool> alive_;
    int readyState_ = ReadyUninitialized;
    bool loadFailed_ = false;
    int frameToken_ = 0;
};

} // namespace web
