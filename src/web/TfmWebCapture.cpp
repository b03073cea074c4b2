/*
 * Loads a web page into a hidden, parentless TWebBrowser kept off-screen and turns it into one
 * whole-page picture. The page is either the one a running browser shows (found through
 * findBrowser_) or, in LocalFileMode, a file chosen when the window first shows. Load progress and
 * status text drive the progress bar and grey label; when the document completes, the body is
 * measured, checked against kMaxPictureBytes and painted into PageBitmap, which enables the Apply
 * button and emits pagePainted. generation_ is raised on each new measurement, renderer end and
 * abandonment, and every asynchronous answer compares the generation it captured, so stale answers
 * are dropped.
 */
#include "web/TfmWebCapture.h"

#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "web/RunningBrowser.h"
#include "web/TWebBrowser.h"
#include "workspace/PageIcons.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace web {

// Read in the constructor (icon, browser lookup) and on show, so it must be set before the window
// is built.
bool LocalFileMode = false;

namespace {
const QString kScriptError = QStringLiteral("스크립트 오류로 인하여 캡쳐할 수 없습니다..!");
const QString kTooLarge = QStringLiteral("앗! 페이지가 너무 커서 캡쳐할 수 없습니다..!");
// The failed address is appended to this text in paintFailed, after the line break.
const QString kNotLoaded = QStringLiteral("앗! 웹 문서를 열 수 없습니다..!\n\r");

QLabel* label(const QString& text, QWidget* parent, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Fallback size when there is no primary screen; the hidden browser is laid out at this size
    // before measuring.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
} // namespace

TfmWebCapture::TfmWebCapture(QWidget* parent, std::function<std::optional<RunningPage>()> findBrowser)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
    , findBrowser_(std::move(findBrowser)) {
    setObjectName(QStringLiteral("fmWebCapture"));
    setFixedSize(551, 94);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(pal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Panel1 = new QWidget(this);
    Panel1->setGeometry(6, 6, 540, 82);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    Image1 = new QLabel(Panel1);
    Image1->setGeometry(16, 13, 33, 33);
    // The icon is chosen once here; changing LocalFileMode later does not change it.
    Image1->setPixmap(workspace::pageIcon(LocalFileMode ? 13 : 12).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignCenter);
    lbTitle = label(QStringLiteral("웹 문서를 읽는 중 입니다. 잠시만 기다려 주세요.. ^^;"), Panel1, 64, 13);
    lbTitle->setFixedWidth(380);
    ggLoadProgress = new QProgressBar(Panel1);
    ggLoadProgress->setGeometry(64, 35, 371, 17);
    ggLoadProgress->setRange(0, 100);
    ggLoadProgress->setValue(0);
    ggLoadProgress->setTextVisible(false);
    ggLoadProgress->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
    lbStatus = label(QStringLiteral("잠시만..."), Panel1, 64, 60);
    lbStatus->setFixedWidth(460);
    QPalette grey = lbStatus->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    lbStatus->setPalette(grey);

    btnSaveBitmap = new QPushButton(QStringLiteral("적용"), this);
    btnSaveBitmap->setGeometry(454, 36, 75, 24);
    btnSaveBitmap->setAutoDefault(false);
    btnSaveBitmap->installEventFilter(this);
    // The initial look has black text; after a first hover the Leave look keeps blue text on a
    // lighter face.
    setApplyLook(QColor(248, 248, 247), false);
    connect(btnSaveBitmap, &QPushButton::clicked, this, &TfmWebCapture::btnSaveBitmapClick);

    // The way out when the page cannot be captured; closing here makes no page.
    btnClose = new QPushButton(QStringLiteral("×"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(531, 8, 13, 13);
    btnClose->setFlat(true);
    btnClose->setAutoDefault(false);
    btnClose->setToolTip(QStringLiteral("캡쳐 그만두기 (Esc)"));
    btnClose->setStyleSheet(QStringLiteral("QPushButton { border: none; color: gray; padding: 0; }"
                                           "QPushButton:hover { color: red; }"));
    // Goes through the overridden reject, which marks the window Abandoned and invalidates pending
    // answers.
    connect(btnClose, &QPushButton::clicked, this, &TfmWebCapture::reject);

    // The address field and the two buttons below stay hidden; FormShow and PrepareBrowser drive
    // them directly.
    edURL = new QLineEdit(this);
    edURL->hide();
    btnGo = new QPushButton(QStringLiteral("Go!"), this);
    btnGo->hide();
    connect(btnGo, &QPushButton::clicked, this, &TfmWebCapture::btnGoClick);
    btnOpenLocal = new QPushButton(QStringLiteral("열기"), this);
    btnOpenLocal->hide();
    connect(btnOpenLocal, &QPushButton::clicked, this, &TfmWebCapture::btnOpenLocalClick);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmWebCapture::Timer1Timer);

    // Created without a parent so it is not placed inside the dialog; the destructor deletes it.
    // Quiet dialogs keep page scripts from blocking a hidden view with alert boxes.
    WebBrowser1 = new TWebBrowser;
    WebBrowser1->setAttribute(Qt::WA_DontShowOnScreen);
    WebBrowser1->setQuietDialogs(true);
    connect(WebBrowser1, &TWebBrowser::NavigateComplete2, this, &TfmWebCapture::WebBrowser1NavigateComplete2);
    connect(WebBrowser1, &TWebBrowser::ProgressChange, this, &TfmWebCapture::WebBrowser1ProgressChange);
    connect(WebBrowser1, &TWebBrowser::StatusTextChange, this, &TfmWebCapture::WebBrowser1StatusTextChange);
    connect(WebBrowser1, &TWebBrowser::DocumentComplete, this, &TfmWebCapture::WebBrowser1DocumentComplete);
    connect(WebBrowser1, &QWebEngineView::renderProcessTerminated, this, [this] {
        // Invalidates any measurement or paint still pending; the window stays open so a reload
        // can still be captured.
        ++generation_;
        core::showMessage(this, kScriptError, core::Icon::None);
    });

    // FormCreate
    btnSaveBitmap->setEnabled(false);
    NavigationDone = false;
    PageBitmap = QImage();
    PrepareBrowser(!LocalFileMode);
    // Navigate returns at once and its completion arrives through the event loop, so clearing the
    // flag after PrepareBrowser still precedes any NavigateComplete2.
    NavigationDone = false;
}

TfmWebCapture::~TfmWebCapture() {
    delete WebBrowser1;
}

void TfmWebCapture::setApplyLook(const QColor& face, bool blueText) {
    btnSaveBitmap->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid "
                       "rgb(150,175,215); } QPushButton:disabled { color: gray; }")
            .arg(face.name(), blueText ? QStringLiteral("blue") : QStringLiteral("black")));
}

bool TfmWebCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnSaveBitmap) {
        if (event->type() == QEvent::Enter) setApplyLook(QColor(151, 255, 255), true);
        if (event->type() == QEvent::Leave) setApplyLook(QColor(238, 247, 255), true);
    }
    return QDialog::eventFilter(watched, event);
}

void TfmWebCapture::PrepareBrowser(bool runningBrowser) {
    // Kept far left of every screen; WA_DontShowOnScreen already keeps it invisible.
    WebBrowser1->setLeft(-3000);
    // The hidden browser needs a window of its own to lay pages out; it is never shown on screen.
    if (!WebBrowser1->isVisible()) WebBrowser1->show();
    const std::optional<RunningPage> found =
        runningBrowser && findBrowser_ ? findBrowser_() : std::optional<RunningPage>();
    // The layout size is set before navigating, so the first layout is already at screen size.
    WebBrowser1->setClientSize(screenSize());
    if (found) {
        // The page is loaded afresh from its address; the running browser's scroll position and
        // typed input are not carried over.
        edURL->setText(found->url.toString());
        WebBrowser1->Navigate(edURL->text());
    }
}

void TfmWebCapture::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs once and only in local file mode; the zero-delay timer lets the window finish showing
    // before the file dialog opens over it.
    if (shownOnce_ || !LocalFileMode) return;
    shownOnce_ = true;
    QTimer::singleShot(0, this, &TfmWebCapture::FormShow);
}

void TfmWebCapture::FormShow() {
    btnOpenLocalClick();
    if (!edURL->text().isEmpty())
        btnGoClick();
    else
        Timer1->start();
}

void TfmWebCapture::btnOpenLocalClick() {
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Open;
    request.filter = QStringLiteral("Web page (*.html *.htm)");
    const std::optional<QString> chosen = core::fileDialogPort().run(this, request);
    // An empty or cancelled choice leaves the address field unchanged.
    if (chosen && !chosen->isEmpty()) edURL->setText(*chosen);
}

void TfmWebCapture::btnGoClick() {
    if (edURL->text().isEmpty()) return;
    // Resets size and position without looking for a running browser, so only the typed address
    // loads.
    PrepareBrowser(false);
    WebBrowser1->Navigate(edURL->text());
    btnSaveBitmap->setEnabled(false);
    NavigationDone = false;
}

void TfmWebCapture::Timer1Timer() {
    Cancelled = true;
    done(QDialog::Rejected);
}

void TfmWebCapture::reject() {
    // While the cancel timer runs, Esc and × do nothing, so the close counts as Cancelled, not
    // Abandoned.
    if (Timer1->isActive()) return; // the cancelled file choice closes by itself
    Abandoned = true;
    ++generation_;
    QDialog::reject();
}

void TfmWebCapture::WebBrowser1NavigateComplete2() {
    NavigationDone = true;
}

void TfmWebCapture::WebBrowser1ProgressChange(int progress, int progressMax) {
    // Clamped to the new maximum, which is at least 1; for example progress 150 of 100 shows 100,
    // and a maximum of 0 becomes 1.
    ggLoadProgress->setValue(std::clamp(progress, 0, std::max(progressMax, 1)));
    ggLoadProgress->setMaximum(std::max(progressMax, 1));
}

void TfmWebCapture::WebBrowser1StatusTextChange(const QString& text) {
    lbStatus->setText(lbStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, lbStatus->width()));
}

void TfmWebCapture::WebBrowser1DocumentComplete() {
    // DocumentComplete also follows a failed load, but capture starts only once both the ready
    // state and NavigationDone agree the load has ended.
    if (WebBrowser1->ReadyState() != TWebBrowser::ReadyComplete) return;
    if (!NavigationDone) return;
    const int generation = ++generation_;
    WebBrowser1->HideOverflowAndMeasure([this, generation](std::optional<QSize> body) {
        if (generation != generation_) return;
        if (!body) return paintFailed();
        // Four rows are added below the measured body; a body of 800×2000 is painted as 800×2004.
        const QSize client(body->width(), body->height() + 4);
        // An empty body still goes through pictureReady, so Apply is enabled with a null picture.
        if (client.width() <= 0 || client.height() <= 0) return pictureReady(QImage(), generation);
        // Four bytes per RGB32 pixel, computed in 64 bits so large pages do not overflow int; a
        // page over the limit only gets the message, and Apply stays disabled.
        if (qint64(client.width()) * client.height() * 4 > kMaxPictureBytes) {
            core::showMessage(this, kTooLarge, core::Icon::None);
            return;
        }
        WebBrowser1->PaintPage(client, [this, generation](QImage picture) {
            if (generation != generation_) return;
            if (picture.isNull()) return paintFailed();
            pictureReady(std::move(picture), generation);
        });
    });
}

// A page that loaded but refuses to be painted is a script error, and the window waits on (a reload may
// still paint it). A load that failed and whose error page cannot be painted either has nothing left
// to wait for: the window says so and closes without a page.
void TfmWebCapture::paintFailed() {
    // The page loaded but could not be painted: only the message, and the window keeps waiting.
    if (!WebBrowser1->LoadFailed()) {
        core::showMessage(this, kScriptError, core::Icon::None);
        return;
    }
    core::showMessage(this, kNotLoaded + WebBrowser1->url().toDisplayString(), core::Icon::Critical);
    Abandoned = true;
    // Drops any answer still pending before the window closes.
    ++generation_;
    done(QDialog::Rejected);
}

void TfmWebCapture::pictureReady(QImage picture, int generation) {
    // Checked again because a renderer end or abandonment may have raised the generation after the
    // paint answered.
    if (generation != generation_) return;
    PageBitmap = std::move(picture);
    btnSaveBitmap->setEnabled(true);
    lbTitle->setText(QStringLiteral("모두 읽어 왔습니다. [적용] 버튼을 누르세요..!"));
    // Emitted only after PageBitmap holds the picture, so receivers can read it at once.
    emit pagePainted();
}

} // namespace web
