#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace web {

class TWebBrowser;
struct RunningPage;

// Set by the capture command before the window is made: true for a saved HTML file, false for the
// page of the running browser.
extern bool LocalFileMode;

// The small window of the whole-page capture: loads the page into a hidden browser, lays it out at its
// full height, paints it, and waits for "적용". Esc or its small close button end the capture without
// a page (the window has nothing else to wait for after a script error or an unreadable page).
class TfmWebCapture : public QDialog {
    Q_OBJECT
public:
    // `findBrowser` answers the page of the running browser (the running-browser variant only).
    explicit TfmWebCapture(QWidget* parent = nullptr,
                           std::function<std::optional<RunningPage>()> findBrowser = {});
    ~TfmWebCapture() override;

    QWidget* Panel1;
    QLabel* Image1;
    QLabel* lbTitle;
    QProgressBar* ggLoadProgress;
    QLabel* lbStatus;
    QPushButton* btnSaveBitmap;
    QPushButton* btnClose;
    TWebBrowser* WebBrowser1; // a window of its own that is never shown on screen
    QLineEdit* edURL;
    QPushButton* btnGo;
    QPushButton* btnOpenLocal;
    QTimer* Timer1;

    QImage PageBitmap;
    bool NavigationDone = false;
    bool Cancelled = false; // the choice of a file was cancelled
    bool Abandoned = false; // closed by Esc or the close button: no page

    void PrepareBrowser(bool runningBrowser);
    void btnOpenLocalClick();
    void btnGoClick();
    void btnSaveBitmapClick() { accept(); }
    void Timer1Timer();

    void WebBrowser1NavigateComplete2();
    void WebBrowser1ProgressChange(int progress, int progressMax);
    void WebBrowser1StatusTextChange(const QString& text);
    void WebBrowser1DocumentComplete();

    // Pictures with more bytes than this are refused with a message instead of being attempted.
    static constexpr qint64 kMaxPictureBytes = qint64(1) << 30;

signals:
    void pagePainted(); // "적용" is enabled with a new picture

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void setApplyLook(const QColor& face, bool blueText);
    void pictureReady(QImage picture, int generation);
    void paintFailed();

    std::function<std::optional<RunningPage>()> findBrowser_;
    bool shownOnce_ = false;
    int generation_ = 0; // a later top-level completion replaces an earlier painting in progress
};

} // namespace web
