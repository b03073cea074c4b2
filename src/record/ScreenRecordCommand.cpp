/*
 * Drives a recording from the main window's command. RecordScreen1Execute reads and asks for the
 * settings, hides the program's windows, lets the user choose the screen, an area or a window, and
 * runs the countdown if one is chosen. begin() then builds the frame source, the Recorder, the
 * frame, the control and the global keys. A timer calls refresh(), which updates the control's
 * figures, moves the frame and control after a followed window, and finishes once the recorder has
 * ended by itself. finish() completes the file on a worker thread while a local event loop keeps
 * the GUI painting, restores the hidden windows and reports the result.
 */
#include "record/ScreenRecordCommand.h"

#include "core/AppPaths.h"
#include "core/MessagePort.h"
#include "platform/Platform.h"
#include "record/Countdown.h"
#include "record/RecordControl.h"
#include "record/RecordTarget.h"
#include "record/Recorder.h"
#include "record/TRecordDlg.h"
#include "record/TRecordDoneDlg.h"
#include "record/plain/ClipReading.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QtConcurrent>

namespace record {

namespace {

// Lets the X server take our windows off the screen and the windows beneath repaint.
void settle(int ms) {
    // Events are processed in slices of at most 20 ms until `ms` have passed, rather than
    // sleeping, so that hide and repaint requests are carried out.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString secondsText(qint64 ms) {
    // Whole seconds are split into minutes and seconds: 125400 ms gives 2 and 5.
    const qint64 s = ms / 1000;
    return QStringLiteral("%1분 %2초").arg(s / 60).arg(s % 60);
}

} // namespace

ScreenRecordCommand::ScreenRecordCommand(platform::ScreenGrabber& grabber, platform::WindowSystem& windows,
                                         QWidget* window, QObject* parent)
    : QObject(parent)
    , grabber_(grabber)
    , windows_(windows)
    , window_(window) {
    setObjectName(QStringLiteral("ScreenRecord"));
    // The default shows the settings dialog over the main window; a rejected dialog means that no
    // recording starts.
    askSettings = [this](const RecordSettings& s) -> std::optional<RecordSettings> {
        TRecordDlg dialog(s, window_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.settings();
    };
    offerResult = [this](const QString& path) { showResult(path); };
    // begin() restarts the timer at 40 ms when a window is followed and at 200 ms otherwise.
    refresh_.setInterval(200);
    connect(&refresh_, &QTimer::timeout, this, &ScreenRecordCommand::refresh);
}

ScreenRecordCommand::~ScreenRecordCommand() {
    // A recording still running when the command is destroyed is completed here, without the end
    // window and without restoring the hidden windows.
    if (recorder_) recorder_->finish();
}

void ScreenRecordCommand::RecordScreen1Execute() {
    // While a recording is being finished the command does nothing; while one is running it stops
    // it.
    if (finishing_) return;
    if (recorder_) {
        stop();
        return;
    }
    if (platform::waylandDesktop()) {
        // Screen casts of the desktop portal are not read yet, and a portal screenshot per frame is far
        // too slow for a recording.
        core::showMessage(window_,
                          QStringLiteral("앗! Wayland 데스크톱에서는 아직 화면을 녹화할 수 없습니다..!"));
        return;
    }
    std::optional<RecordSettings> settings = askSettings(RecordSettings::read());
    if (!settings) return;
    // The choices are stored before any target is picked, so they are kept even when the pick is
    // cancelled.
    settings->write();
    // The GIF cap is applied after storing, so the settings keep the chosen rate and only this
    // recording is limited.
    if (settings->format == ClipFormat::Gif) settings->fps = qMin(settings->fps, kMaxGifFps);

    // Each early return below must restore these windows and clear the list.
    hidden_ = windows_.hideApplication();
    followed_.reset();
    const std::optional<QRect> area = chooseTarget(settings->source);
    if (!area) {
        windows_.restoreApplication(hidden_);
        hidden_.clear();
        return;
    }
    if (area->width() < kMinClipSide || area->height() < kMinClipSide) {
        windows_.restoreApplication(hidden_);
        hidden_.clear();
        core::showMessage(window_, QStringLiteral("앗! 녹화할 영역이 너무 작습니다..!"));
        return;
    }
    if (settings->countdown && !runCountdown(*area)) {
        windows_.restoreApplication(hidden_);
        hidden_.clear();
        return;
    }
    begin(*area, *settings);
}

std::optional<QRect> ScreenRecordCommand::chooseTarget(RecordSettings::Source source) {
    switch (source) {
    case RecordSettings::Source::Screen:
        return grabber_.screenRect();
    case RecordSettings::Source::Area:
        return chooseArea ? chooseArea() : std::nullopt;
    case RecordSettings::Source::Window: {
        // The overlay reports only that a window was confirmed; the window is then looked up under
        // the pointer.
        if (!pickWindow || !pickWindow()) return std::nullopt;
        // Waiting first lets the overlay leave the screen, so the lookup finds the window beneath
        // it and not the overlay.
        settle(150);
        const QPoint at = windows_.pointerPos();
        const std::optional<QRect> window = windows_.windowRectAt(at);
        if (window) followed_ = windows_.topLevelWindowAt(at);
        // When there is no window rectangle at the pointer, the whole screen is recorded and no
        // window is followed.
        return window.value_or(grabber_.screenRect());
    }
    }
    return std::nullopt;
}

void ScreenRecordCommand::begin(const QRect& area, const RecordSettings& settings) {
    const QString folder = recordingFolder();
    core::ForceFolder(folder);
    path_ = newRecordingPath(folder, QString::fromLatin1(clipExtension(settings.format)));
    ClipSettings clip;
    clip.format = settings.format;
    clip.quality = settings.quality;
    clip.fps = settings.fps;
    clip.path = QFile::encodeName(path_).toStdString();
    RecordOptions options;
    options.pointer = settings.pointer;
    options.clicks = settings.clicks;

    grabber_.prepareForRepeatedGrabs();
    // A followed window gets a source that tracks its window; otherwise the source is a fixed
    // screen area.
    std::unique_ptr<FrameSource> source = followed_ ? createWindowSource(grabber_, windows_, *followed_, area)
                                                    : createScreenAreaSource(grabber_, area);
    recorder_ = std::make_unique<Recorder>(std::move(source), clip, options);
    // When start fails, none of the recording's windows has been shown yet; the program's windows
    // come back and the writer's reason is shown.
    if (!recorder_->start()) {
        const QString why = recorder_->error();
        recorder_.reset();
        windows_.restoreApplication(hidden_);
        hidden_.clear();
        core::showMessage(window_, QStringLiteral("앗! 녹화를 시작할 수 없습니다..!\n\r%1").arg(why));
        return;
    }

    frame_ = std::make_unique<RecordFrame>(area);
    frame_->show();
    control_ = std::make_unique<RecordControl>();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = control_->devicePixelRatioF();
    const QSize size = control_->sizeHint() * ratio;
    // The control's size and the primary screen are converted to device pixels, the unit of
    // `area`: at ratio 2 a 200x40 hint becomes 400x80, and the chosen place is divided by 2 again
    // before moving.
    const QRect screenRect =
        screen ? QRect(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio)
               : grabber_.screenRect();
    // With no room outside the area (the whole screen), the control stays away: the keys stop it.
    if (const std::optional<QRect> place = controlPlace(area, size, screenRect)) {
        control_->move(place->topLeft() / ratio);
        control_->show();
    }
    connect(control_.get(), &RecordControl::pauseClicked, this, &ScreenRecordCommand::togglePause);
    connect(control_.get(), &RecordControl::stopClicked, this, &ScreenRecordCommand::stop);

    keys_ = platform::createGlobalHotkeys();
    // Escape and F12 stop the recording even when the control is hidden.
    keys_->grab(Qt::Key_Escape);
    keys_->grab(Qt::Key_F12);
    connect(keys_.get(), &platform::GlobalHotkeys::pressed, this, [this] { stop(); });
    // A followed window may move: the frame and the control go along with it, often.
    refresh_.start(followed_ ? 40 : 200);
    emit recordingStarted();
}

// Builds a new frame at the area's new position and places the control again; unlike begin(), it
// hides the control when there is no room for it.
void ScreenRecordCommand::placeControl(const QRect& area) {
    area_ = area;
    frame_ = std::make_unique<RecordFrame>(area);
    frame_->show();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = control_->devicePixelRatioF();
    const QSize size = control_->sizeHint() * ratio;
    const QRect screenRect =
        screen ? QRect(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio)
               : grabber_.screenRect();
    // With no room outside the area (the whole screen), the control stays away: the keys stop it.
    if (const std::optional<QRect> place = controlPlace(area, size, screenRect)) {
        control_->move(place->topLeft() / ratio);
        control_->show();
    } else {
        control_->hide();
    }
}

void ScreenRecordCommand::togglePause() {
    if (!recorder_ || finishing_) return;
    if (recorder_->paused())
        recorder_->resume();
    else
        recorder_->pause();
    control_->setPaused(recorder_->paused());
}

void ScreenRecordCommand::refresh() {
    if (!recorder_) return;
    const RecordStats stats = recorder_->stats();
    if (control_) control_->setFigures(stats.elapsedMs, stats.bytes);
    // origin() is the followed window's latest corner, written by the capture thread; any change
    // moves the frame and the control along with it.
    if (followed_ && recorder_->origin() != area_.topLeft())
        placeControl(QRect(recorder_->origin(), area_.size()));
    // A recording that ended by itself (duration reached, source gone, write failed) is noticed
    // here on the GUI thread, within one timer interval.
    if (recorder_->ended() && !finishing_) finish();
}

void ScreenRecordCommand::stop() {
    if (recorder_ && !finishing_) finish();
}

void ScreenRecordCommand::finish() {
    // Setting finishing_ first keeps the buttons, the keys and the timer from entering finish
    // again while its event loop runs.
    finishing_ = true;
    refresh_.stop();
    keys_.reset();
    recorder_->stop();
    if (control_) control_->setFinishing();
    // Completing the file (a GIF is made only now) runs beside the window, which keeps painting.
    QFutureWatcher<bool> watcher;
    QEventLoop wait;
    connect(&watcher, &QFutureWatcher<bool>::finished, &wait, &QEventLoop::quit);
    Recorder* recorder = recorder_.get();
    watcher.setFuture(QtConcurrent::run([recorder] { return recorder->finish(); }));
    // While waiting, the loop keeps the GUI painting as recorder->finish() joins the threads and
    // completes the file.
    if (!watcher.isFinished()) wait.exec();
    const bool complete = watcher.result();
    // The figures, the error and the path are read before the recorder is destroyed, because the
    // report below needs them.
    const RecordStats stats = recorder_->stats();
    const QString error = recorder_->error();
    const QString written = recorder_->writtenPath();
    recorder_.reset();
    frame_.reset();
    control_.reset();
    windows_.restoreApplication(hidden_);
    hidden_.clear();
    finishing_ = false;
    // The signal is sent for complete and incomplete files alike, before any message is shown.
    emit recordingFinished(written, complete);
    if (complete) {
        lastFile_ = written;
        // A complete file may still carry an error, such as a source that ended early; it is shown
        // before the result.
        if (!error.isEmpty()) core::showMessage(window_, error);
        if (offerResult) offerResult(written);
        return;
    }
    QString text = QStringLiteral("앗! 녹화를 마치지 못했습니다..!\n\r%1").arg(error);
    // The partial file is mentioned only when frames were encoded and the file exists, together
    // with the time recorded.
    if (stats.frames > 0 && QFileInfo::exists(written))
        text += QStringLiteral("\n\r%1까지 녹화한 것은 다음 파일에 남아 있습니다.\n\r%2")
                    .arg(secondsText(stats.elapsedMs), written);
    core::showMessage(window_, text, core::Icon::Warning);
}

void ScreenRecordCommand::showResult(const QString& path) {
    TRecordDoneDlg dialog(path, window_);
    // Each handler keeps its own copy of the path; `dialog` is captured by reference and used only
    // while exec() runs.
    connect(&dialog, &TRecordDoneDlg::openClicked, this, [path] { openFile(path); });
    connect(&dialog, &TRecordDoneDlg::folderClicked, this, [path] { openFolder(path); });
    connect(&dialog, &TRecordDoneDlg::copyClicked, this, [path] { copyAsFile(path); });
    connect(&dialog, &TRecordDoneDlg::gifClicked, this, [this, &dialog, path] {
        QString why;
        const QString gif = makeGif(path, &why);
        if (gif.isEmpty())
            core::showMessage(&dialog, QStringLiteral("앗! GIF를 만들 수 없습니다..!\n\r%1").arg(why));
        else
            core::showMessage(&dialog, QStringLiteral("GIF 파일을 만들었습니다.\n\r%1").arg(gif));
    });
    connect(&dialog, &TRecordDoneDlg::pageClicked, this, [this, &dialog, path] {
        const QImage picture = firstFrame(path);
        if (picture.isNull()) {
            core::showMessage(&dialog, QStringLiteral("앗! 첫 장면을 읽을 수 없습니다..!"));
            return;
        }
        if (openAsPage) openAsPage(picture);
        dialog.accept();
    });
    dialog.exec();
}

void ScreenRecordCommand::openFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ScreenRecordCommand::openFolder(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void ScreenRecordCommand::copyAsFile(const QString& path) {
    auto* data = new QMimeData;
    const QUrl url = QUrl::fromLocalFile(path);
    data->setUrls({url});
    // File managers of the GNOME family read their own list for a copied file.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    QGuiApplication::clipboard()->setMimeData(data);
}

QString ScreenRecordCommand::makeGif(const QString& path, QString* why) {
    const QFileInfo info(path);
    // Example: /x/a.mp4 becomes /x/a.gif, then /x/a (2).gif and /x/a (3).gif while the earlier
    // names exist.
    QString target =
        info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".gif");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                 QStringLiteral(" (%1).gif").arg(n);
    std::string error;
    // The wait cursor, and an event loop that leaves out user input, keep clicks from reaching the
    // dialog during the conversion.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window keeps painting while the GIF is made beside it.
    QFutureWatcher<bool> watcher;
    QEventLoop wait;
    connect(&watcher, &QFutureWatcher<bool>::finished, &wait, &QEventLoop::quit);
    const std::string from = QFile::encodeName(path).toStdString();
    const std::string to = QFile::encodeName(target).toStdString();
    // The worker reads from, to and error by reference; this function waits for its result before
    // they go out of scope.
    watcher.setFuture(QtConcurrent::run([&] { return convertClipToGif(from, to, &error); }));
    if (!watcher.isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = watcher.result();
    QApplication::restoreOverrideCursor();
    if (!ok) {
        *why = QString::fromStdString(error);
        return {};
    }
    return target;
}

QImage ScreenRecordCommand::firstFrame(const QString& path) {
    QImage picture;
    std::string error;
    readClip(
        QFile::encodeName(path).toStdString(),
        [&](const ClipFrame& f) {
            // .copy() gives the image its own pixels, instead of pointing at memory that belongs
            // to the frame passed in.
            picture = QImage(f.bgrx, f.width, f.height, f.stride, QImage::Format_RGB32).copy();
            return false;
        },
        nullptr, &error);
    // The result is a null image when no frame was read; the reader's error text is not passed on.
    return picture;
}

} // namespace record
