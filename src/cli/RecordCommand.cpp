/*
 * Runs a recording from the command line. It checks the output name and format, then takes the
 * area from a registered chooser in Area mode, or from the screen or the active window otherwise.
 * It then drives a Recorder until that ends and turns the outcome into an exit status. Area mode
 * stays in this process only after setAreaChooser has been called; otherwise the command is handed
 * to the full program. Stop signals only set an atomic flag, which the polling loop reads every 20
 * ms.
 */
#include "cli/RecordCommand.h"

#include "cli/CommandLineCapture.h"
#include "cli/FullProgram.h"
#include "core/AppPaths.h"
#include "platform/Platform.h"
#include "platform/WaylandScreenGrabber.h"
#include "record/RecordTarget.h"
#include "record/Recorder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace cli {

namespace {

// Null until setAreaChooser is called.
AreaChooser areaChooser = nullptr;
// Written by the signal handler and read by the recording loop, hence atomic.
std::atomic<bool> stopSignal{false};

void onStopSignal(int) {
    stopSignal = true;
}

int fail(int status, const QString& why) {
    const QByteArray bytes = (QStringLiteral("pixora: ") + why + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return status;
}

// SIGINT, SIGTERM and SIGHUP become an orderly stop, so finish() still runs on the file.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A full disk or a file-size limit shows as a failed write, which the recording reports itself.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

// Seconds with one decimal: 12345 ms gives "12.3".
QString seconds(int64_t ms) {
    return QString::number(double(ms) / 1000.0, 'f', 1);
}

} // namespace

void setAreaChooser(AreaChooser chooser) {
    areaChooser = chooser;
}

int runRecordCommand(int& argc, char** argv, const CaptureOptions& options) {
    if (options.toStdout || options.clipboard)
        return fail(kExitUsage,
                    QStringLiteral("녹화는 파일로만 저장할 수 있습니다 (--output 파일.mp4|.webm|.gif)"));
    QString path = options.output;
    // MP4 is the default when no output is named; with a name, the extension decides and an
    // unknown one gives nullopt.
    std::optional<record::ClipFormat> format = record::ClipFormat::Mp4;
    if (!path.isEmpty()) {
        path = QFileInfo(path).absoluteFilePath();
        format = record::clipFormatForPath(path.toStdString());
        if (!format)
            return fail(kExitUsage, QStringLiteral("%1: 확장자로 형식을 정할 수 없습니다 (.mp4, .webm, .gif)")
                                        .arg(options.output));
        if (QFileInfo(path).isDir()) return fail(kExitFailed, QStringLiteral("%1: 폴더입니다").arg(path));
    }
    // The fps check applies only to GIF.
    if (*format == record::ClipFormat::Gif && options.fps > record::kMaxGifFps)
        return fail(kExitUsage,
                    QStringLiteral("GIF는 초당 %1장까지만 녹화할 수 있습니다").arg(record::kMaxGifFps));

    // Checked before the Wayland check, so Area mode without a chooser always goes to the full
    // program.
    if (options.mode == CaptureOptions::Mode::Area && !areaChooser) return runFullProgram(argc, argv);
    if (platform::waylandSession())
        return fail(kExitFailed, QStringLiteral("Wayland 데스크톱에서는 아직 화면을 녹화할 수 없습니다"));

    // Installed before the area is chosen, so from then on a stop signal only sets the flag.
    catchStopSignals();
    QRect area;
    if (options.mode == CaptureOptions::Mode::Area) {
        const std::optional<QRect> chosen = areaChooser(argc, argv);
        if (!chosen) return fail(kExitFailed, QStringLiteral("녹화를 취소했습니다"));
        area = *chosen;
    } else if (!qGuiApp && !platform::connectWithoutGuiApplication()) {
        return fail(kExitFailed,
                    QStringLiteral("X 디스플레이에 연결할 수 없습니다 (DISPLAY를 확인하십시오)"));
    }
    // The delay comes after the choice, so Screen and Window sizes are read once it ends.
    if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    grabber.prepareForRepeatedGrabs();
    if (options.mode == CaptureOptions::Mode::Screen) {
        area = grabber.screenRect();
    } else if (options.mode == CaptureOptions::Mode::Window) {
        const std::optional<QRect> frame = platform::windowSystem().activeWindowFrame();
        if (!frame || frame->isEmpty())
            return fail(kExitFailed, QStringLiteral("앗! 열려있는 윈도우가 없습니다..!"));
        area = *frame;
    }
    // The check applies to every mode, including a chosen area.
    if (area.width() < record::kMinClipSide || area.height() < record::kMinClipSide)
        return fail(
            kExitFailed,
            QStringLiteral("녹화할 영역이 너무 작습니다 (%1 x %2)").arg(area.width()).arg(area.height()));

    // With no output named, the file goes in the recording folder, which is resolved from
    // "--app-dir" or the full program's folder.
    if (path.isEmpty()) {
        if (!options.appDir.isEmpty())
            core::AppPaths::initialize({QString(), QStringLiteral("--app-dir"), options.appDir}, QString());
        else
            core::AppPaths::initialize({QString()}, QFileInfo(fullProgramPath()).absolutePath());
        const QString folder = record::recordingFolder();
        core::ForceFolder(folder);
        path = record::newRecordingPath(folder, QString::fromLatin1(record::clipExtension(*format)));
    }

    record::ClipSettings settings;
    settings.format = *format;
    settings.fps = options.fps;
    settings.path = QFile::encodeName(path).toStdString();
    record::RecordOptions recordOptions;
    recordOptions.pointer = options.pointer;
    recordOptions.duration = std::chrono::milliseconds(options.durationMs);
    // A window is followed as it moves; its closing ends the recording.
    const std::optional<quint64> window = options.mode == CaptureOptions::Mode::Window
                                              ? platform::windowSystem().topLevelWindowAt(area.center())
                                              : std::nullopt;
    record::Recorder recorder(
        window ? record::createWindowSource(grabber, platform::windowSystem(), *window, area)
               : record::createScreenAreaSource(grabber, area),
        settings, recordOptions);
    if (!recorder.start()) return fail(kExitFailed, QStringLiteral("%1: %2").arg(path, recorder.error()));
    // The recording ends by duration, by the window closing, or by stop(); stop() is called on
    // each pass while the flag is set.
    while (!recorder.ended()) {
        if (stopSignal) recorder.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool complete = recorder.finish();
    const record::RecordStats stats = recorder.stats();
    // Dropped frames are only reported, and the exit status stays 0.
    if (stats.dropped > 0)
        fail(kExitOk, QStringLiteral("녹화가 늦어 %1개 장면을 건너뛰었습니다").arg(stats.dropped));
    if (!complete) {
        // With frames written, the partial recording is kept at writtenPath, and the message gives
        // how far it got.
        if (stats.frames == 0) return fail(kExitFailed, QStringLiteral("%1: %2").arg(path, recorder.error()));
        return fail(kExitFailed,
                    QStringLiteral("%1: %2 - %3초까지 녹화한 것은 %4에 남아 있습니다")
                        .arg(path, recorder.error(), seconds(stats.elapsedMs), recorder.writtenPath()));
    }
    // A complete recording can still carry a message; it is printed and the exit status stays 0.
    if (!recorder.error().isEmpty()) fail(kExitOk, recorder.error());
    return kExitOk;
}

} // namespace cli
