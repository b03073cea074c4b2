/*
 * Runs two text commands against the workspace. TextExtract1Execute crops the active page to the
 * selection band when one is shown, closes any earlier result window and opens a new one on the
 * picture. copyTextOf reads a screen area with its own job, and the finished handler puts the text
 * on the clipboard. Both take their languages from TextSettings at the start of each run. The area
 * command reports through a parentless notice label near the bottom-right of the primary screen,
 * which a single-shot timer hides.
 */
#include "text/TextCommands.h"

#include "text/RecognitionJob.h"
#include "text/TTextResultForm.h"
#include "text/TextSettings.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace text {

TextCommands::TextCommands(workspace::ImageWorkspace& pages, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , pages_(pages)
    , mainWindow_(mainWindow)
    , areaJob_(new RecognitionJob(this))
    , notice_(new QLabel) {
    notice_->setObjectName(QStringLiteral("TextNotice"));
    notice_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    notice_->setAttribute(Qt::WA_ShowWithoutActivating);
    notice_->setStyleSheet(QStringLiteral("QLabel { background: rgb(255,255,225); color: black; border: 1px "
                                          "solid rgb(120,120,120); padding: 6px; }"));
    auto* hide = new QTimer(this);
    hide->setObjectName(QStringLiteral("TextNoticeTimer"));
    // Single-shot and restarted by each showNotice, so the latest notice decides when the label
    // hides.
    hide->setSingleShot(true);
    connect(hide, &QTimer::timeout, notice_, &QLabel::hide);

    connect(areaJob_, &RecognitionJob::finished, this, [this](const RecognitionResult& result) {
        // Failures and cancels only show a notice and emit nothing. areaTextCopied follows every
        // successful run, with an empty string when no text was read.
        if (!result.ok()) {
            showNotice(result.status == RecognitionResult::Status::Failed
                           ? QStringLiteral("앗! ") + result.error
                           : QStringLiteral("텍스트 추출을 취소했습니다."),
                       4000);
            return;
        }
        if (result.text.isEmpty()) {
            showNotice(QStringLiteral("영역에서 읽을 수 있는 글자가 없습니다."), 2500);
        } else {
            QGuiApplication::clipboard()->setText(result.text);
            // The count is of UTF-16 units, as QString::size gives them.
            showNotice(QStringLiteral("텍스트 %1자를 클립보드로 복사했습니다.").arg(result.text.size()),
                       2500);
        }
        emit areaTextCopied(result.text);
    });
}

TextCommands::~TextCommands() {
    delete notice_;
}

void TextCommands::showNotice(const QString& message, int ms) {
    notice_->setText(message);
    notice_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Placed 24 pixels in from the right and bottom of the available area. Without a primary
        // screen, the label keeps its last position.
        notice_->move(area.right() - notice_->width() - 24, area.bottom() - notice_->height() - 24);
    }
    notice_->show();
    notice_->raise();
    // The timer is looked up by its object name, since no member holds it.
    if (auto* timer = findChild<QTimer*>(QStringLiteral("TextNoticeTimer"))) timer->start(ms);
}

void TextCommands::TextExtract1Execute() {
    const workspace::ImageView* view = pages_.ActivePageImage();
    if (!view || view->picture().image().isNull()) {
        pages_.showNoPictureMessage();
        return;
    }
    const QImage& whole = view->picture().image();
    // The band is clipped to the picture; a band wholly outside it comes out empty, and the whole
    // picture is read instead.
    const QRect band = pages_.BandShown ? pages_.SelRect.cropArea().intersected(whole.rect()) : QRect();
    const QImage picture = band.isEmpty() ? whole : whole.copy(band);
    // close runs the old window's closeEvent, which cancels its job, and WA_DeleteOnClose then
    // deletes that window.
    if (form_) form_->close();
    form_ = new TTextResultForm(mainWindow_);
    form_->setWindowFlag(Qt::Window);
    // show is non-modal, so the main window stays usable while the text is read.
    form_->show();
    form_->start(picture);
}

void TextCommands::copyTextOf(const QImage& area) {
    if (area.isNull()) return;
    // The long timeout keeps the reading notice up during the run; the finished handler replaces
    // it with a shorter one.
    showNotice(QStringLiteral("영역의 글자를 읽고 있습니다..."), 60000);
    RecognitionOptions options;
    options.languages = TextSettings::load().languages;
    areaJob_->start(area, options);
}

} // namespace text
