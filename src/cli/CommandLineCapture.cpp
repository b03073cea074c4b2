#include "cli/CommandLineCapture.h"
#include "cli/ScrollCommand.h"

#include "cli/ClipboardKeeper.h"
#include "cli/FullProgram.h"
#include "cli/RecordCommand.h"
#include "cli/TextCommands.h"
#include "cli/plain/AnswerDeadline.h"
#include "cli/plain/Messages.h"
#include "core/AppPaths.h"
#include "core/DateStamp.h"
#include "core/SafeFileWriter.h"
#include "core/plain/ProcessStart.h"
#include "output/PictureWriter.h"
#include "platform/DisplayCheck.h"
#include "platform/Platform.h"
#include "platform/WaylandScreenGrabber.h"
#include "text/CaptureHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>

namespace cli {

namespace {

void printOut(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// One line on standard error, prefixed with the program's name.
int fail(int status, const QString& why) {
    const QByteArray bytes = (QStringLiteral("pixora: ") + why + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return status;
}

int usageError(const QString& why) {
    fail(kExitUsage, why);
    const QByteArray hint = QStringLiteral("자세한 사용법은 'pixora --help'를 보십시오.\n").toLocal8Bit();
    std::fwrite(hint.constData(), 1, size_t(hint.size()), stderr);
    return kExitUsage;
}

QStringList argumentList(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

// AppDir follows the window program's folder, so both keep their pictures in the same place.
QString programDir() {
    const QString full = fullProgramPath();
    if (!full.isEmpty()) return QFileInfo(full).absolutePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void initializeAppDir(const CaptureOptions& options) {
    if (!options.appDir.isEmpty())
        core::AppPaths::initialize({QString(), QStringLiteral("--app-dir"), options.appDir}, QString());
    else
        core::AppPaths::initialize({QString()}, programDir());
}

// Keeps the capture in the capture history; its text is read later by the window program. The capture
// itself has succeeded already, so a history that cannot be written is only mentioned.
void keepInHistory(const CaptureOptions& options, const QImage& picture, const QStringList& files) {
    initializeAppDir(options);
    QString error;
    if (!text::CaptureHistory::recordNow(picture, QStringLiteral("command"), files, &error) &&
        !error.isEmpty())
        std::fprintf(stderr, "pixora: %s\n", qUtf8Printable(error));
}

// A date-stamped name in the picture folder that no file holds yet: two captures in one second
// must not replace each other.
QString defaultOutput(const CaptureOptions& options) {
    initializeAppDir(options);
    const QString folder = core::AppPaths::captureImageFolder();
    core::ForceFolder(folder);
    const QString stamp = core::DateStamp();
    QString path = folder + QLatin1Char('/') + stamp + QStringLiteral(".png");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + stamp + QStringLiteral(" (%1).png").arg(n);
    return path;
}

void drawPointer(QImage& picture, const QPoint& origin) {
    const std::optional<platform::CursorImage> cursor = platform::cursorImage();
    if (!cursor || cursor->image.isNull()) return;
    QPainter painter(&picture);
    painter.drawImage(cursor->position - cursor->hotspot - origin, cursor->image);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= n;
    }
    return true;
}

// The screen or the active window, read without any window of our own.
QImage grabDirectly(CaptureOptions::Mode mode, QString* why, QPoint* origin) {
    if (!qGuiApp && !platform::connectWithoutGuiApplication()) {
        *why = QStringLiteral("X 디스플레이에 연결할 수 없습니다 (DISPLAY를 확인하십시오)");
        return {};
    }
    platform::ScreenGrabber& grabber = platform::screenGrabber();
    // The primary monitor, as F2 reads it: with several monitors it need not start at the root's corner.
    QRect rect = grabber.screenRect();
    if (mode == CaptureOptions::Mode::Window) {
        const std::optional<QRect> frame = platform::windowSystem().activeWindowFrame();
        if (!frame || frame->isEmpty()) {
            *why = QStringLiteral("앗! 열려있는 윈도우가 없습니다..!");
            return {};
        }
        rect = *frame;
    }
    *origin = rect.topLeft();
    QImage picture = grabber.grab(rect);
    if (picture.isNull()) {
        // The desktop portal says why it gave nothing (refused, missing) in a sentence of its own.
        const QString reason = grabber.failureText();
        *why = reason.isEmpty() ? QString::fromStdString(messages::cannotReadScreen()) : reason.simplified();
        return {};
    }
    if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) *why = QStringLiteral("그림을 만들 메모리가 모자랍니다");
    return picture;
}

// Writes the picture to the output file (through the checked writer) or standard output.
int savePicture(const QImage& picture, const CaptureOptions& options, const QString& path,
                output::PictureFormat format);

} // namespace

int runCommandLine(int& argc, char** argv, InteractiveGrab interactive) {
    const CaptureOptions options = parseOptions(argumentList(argc, argv));
    switch (options.action) {
    case CaptureOptions::Action::Error:
        return usageError(options.error);
    case CaptureOptions::Action::Help:
        printOut(helpText());
        return kExitOk;
    case CaptureOptions::Action::Version:
        printOut(versionText());
        return kExitOk;
    case CaptureOptions::Action::KeepClipboard:
        return keepClipboard(argc, argv);
    case CaptureOptions::Action::RecogniseFile:
        initializeAppDir(options);
        return printTextOfFile(options);
    case CaptureOptions::Action::Capture:
        break;
    }
    if (options.record) return runRecordCommand(argc, argv, options);

    if (options.toStdout && core::standardStreamWasClosed(STDOUT_FILENO))
        return fail(kExitFailed, QString::fromStdString(messages::standardOutputClosed()));

    // The name decides the format, so a wrong name fails before anything is captured.
    QString path;
    output::PictureFormat format = output::PictureFormat::Png;
    // With "--text" the text is the result; a picture is saved only where "--output" names a file.
    const bool savesPicture = !options.text || (!options.output.isEmpty() && !options.toStdout);
    if (options.text) {
        initializeAppDir(options);
        if (options.toStdout)
            return usageError(
                QStringLiteral("'--text'는 표준 출력에 글자를 쓰므로 '--output -'와 함께 쓸 수 없습니다"));
    }
    if (!options.toStdout && savesPicture) {
        path =
            options.output.isEmpty() ? defaultOutput(options) : QFileInfo(options.output).absoluteFilePath();
        const std::optional<output::PictureFormat> named = output::formatForExtension(path);
        if (!named)
            return usageError(QStringLiteral("%1: 확장자로 형식을 정할 수 없습니다 (.png, .jpg, .jpeg, .bmp)")
                                  .arg(options.output));
        format = *named;
        if (QFileInfo(path).isDir()) return fail(kExitFailed, QStringLiteral("%1: 폴더입니다").arg(path));
    }

    const bool needsOverlay =
        options.mode == CaptureOptions::Mode::Area || options.mode == CaptureOptions::Mode::Pick;
    if (needsOverlay && !interactive) return runFullProgram(argc, argv);
    if (options.mode == CaptureOptions::Mode::Scroll) {
        if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
        QString why;
        const QImage picture = captureScrolling(argc, argv, options, &why);
        if (picture.isNull()) return fail(kExitFailed, why);
        // An early end keeps the part up to there: it is saved, and the status says it is not all.
        const int saved = savePicture(picture, options, path, format);
        if (saved != kExitOk) return saved;
        keepInHistory(options, picture, options.toStdout ? QStringList() : QStringList{path});
        if (!why.isEmpty()) return fail(kExitFailed, why);
        return kExitOk;
    }
    if (needsOverlay) {
        if (const QString problem = platform::displayProblem(); !problem.isEmpty())
            return fail(kExitFailed, problem);
    }

    // On a Wayland desktop the X root window reads back black and the screen comes from the desktop
    // portal, which answers over the session bus inside an event loop: with the same application the
    // window program runs, the platform layer chooses the same source as F2 does.
    std::unique_ptr<QGuiApplication> waylandApplication;
    const bool wayland = platform::waylandSession();
    const int displayLimit = answerLimitSeconds(kDisplayWaitSeconds);
    if (!needsOverlay && !qGuiApp && wayland) {
        platform::preferX11OnWaylandDesktops();
        const AnswerDeadline deadline(displayLimit, messages::displayNotAnswering(displayLimit));
        waylandApplication = std::make_unique<QGuiApplication>(argc, argv);
    }

    if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    QImage picture;
    QString why;
    if (needsOverlay) {
        const std::optional<QImage> chosen = interactive(argc, argv, options.mode);
        if (!chosen) return fail(kExitFailed, QStringLiteral("캡쳐를 취소했습니다"));
        picture = chosen->convertToFormat(QImage::Format_RGB32);
        if (picture.isNull())
            return fail(kExitFailed, QStringLiteral("영역이 비어 있거나 화면을 읽을 수 없습니다"));
    } else {
        // A stopped X server or a portal that never answers would hold the command forever.
        const int limit = wayland ? answerLimitSeconds(kPortalWaitSeconds) : displayLimit;
        const AnswerDeadline deadline(limit, wayland ? messages::portalNotAnswering(limit)
                                                     : messages::displayNotAnswering(limit));
        QPoint origin;
        picture = grabDirectly(options.mode, &why, &origin);
        if (picture.isNull()) return fail(kExitFailed, why);
        // In the overlays the pointer is the picking tool, so only these two modes draw it.
        if (options.pointer) drawPointer(picture, origin);
    }

    if (!savesPicture) {
        keepInHistory(options, picture, {});
        if (options.clipboard && !handOverToClipboardKeeper(picture, &why)) return fail(kExitFailed, why);
        return printTextOf(picture);
    }
    const int saved = savePicture(picture, options, path, format);
    if (saved != kExitOk) return saved;
    keepInHistory(options, picture, options.toStdout ? QStringList() : QStringList{path});
    if (options.clipboard && !handOverToClipboardKeeper(picture, &why)) return fail(kExitFailed, why);
    if (options.text) return printTextOf(picture);
    return kExitOk;
}

namespace {

int savePicture(const QImage& picture, const CaptureOptions& options, const QString& path,
                output::PictureFormat format) {
    const QByteArray bytes = output::encodeImage(picture, format, options.quality);
    if (bytes.isEmpty())
        return fail(kExitFailed,
                    QString::fromStdString(messages::cannotEncode(options.toStdout ? "-" : path.toStdString(),
                                                                  picture.width(), picture.height())));
    if (options.toStdout) {
        std::signal(SIGPIPE, SIG_IGN);
        if (!writeAll(STDOUT_FILENO, bytes))
            return fail(kExitFailed,
                        QString::fromStdString(messages::cannotWriteStdout(std::strerror(errno))));
    } else {
        const core::SafeFileWriter::Result written = core::SafeFileWriter::write(path, bytes);
        if (!written)
            return fail(kExitFailed, QString::fromStdString(messages::cannotSave(
                                         path.toStdString(), written.error.toStdString())));
    }
    return kExitOk;
}

} // namespace

} // namespace cli
