/*
 * Handles the plain `--capture screen --output` command without Qt. When every argument is
 * understood, it grabs the primary monitor from the X root window while an encoder thread turns
 * the rows into PNG or JPEG bytes, then writes them to standard output or to the file.
 * quickRequest only decides whether the command can be taken. runQuickCapture returns nothing only
 * before any wait or output, so the caller can still hand the same command to the full program.
 */
#include "cli/plain/QuickCapture.h"

#include "cli/plain/AnswerDeadline.h"
#include "cli/plain/Messages.h"
#include "core/plain/FileWrite.h"
#include "output/plain/JpegRows.h"
#include "output/plain/PngRows.h"
#include "platform/plain/RootGrab.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cli {

namespace {

constexpr int kMaxDelayMs = 600000;

// A plain decimal number within [low, high]; anything else is left to the full program's checks.
std::optional<int> number(std::string_view text, int low, int high) {
    // At most nine digits are accepted, so n never overflows an int. Signs, blanks and hex are
    // refused, while leading zeros pass ("0600" is 600).
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The extension of the file name (with its dot), as the full program reads it.
std::string extension(const std::string& path) {
    // "dir/Shot.PNG" gives ".png", and "my.dir/shot" gives "", because only the part after the
    // last slash is searched.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lowered(name.substr(dot));
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string result(cwd);
    std::free(cwd);
    // The path is joined to the working directory; a root working directory avoids a doubled
    // slash, and a failing getcwd leaves the path relative.
    return result == "/" ? "/" + path : result + "/" + path;
}

bool waylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type && std::string_view(type) == "wayland") || (display && *display);
}

int fail(const std::string& why) {
    const std::string line = "pixora: " + why + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
}

// Retries on EINTR and loops on partial writes; a write of zero bytes counts as failure so the
// loop cannot spin.
bool writeAll(int fd, const unsigned char* data, size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

std::optional<QuickRequest> quickRequest(int argc, char** argv) {
    QuickRequest request;
    bool screen = false, haveOutput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "--name=value" or "--name value", as the full program reads them; the last one counts.
        const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
                return arg.substr(name.size() + 1);
            if (arg == name && i + 1 < argc) return std::string_view(argv[++i]);
            return std::nullopt;
        };
        // The prefix test only picks the branch; value() then needs the exact name, so
        // "--captures" yields nothing and goes to the full program.
        if (arg.substr(0, 9) == "--capture") {
            const auto mode = value("--capture");
            if (!mode || *mode != "screen") return std::nullopt;
            screen = true;
        } else if (arg.substr(0, 7) == "--delay") {
            const auto text = value("--delay");
            const auto n = text ? number(*text, 0, kMaxDelayMs) : std::nullopt;
            if (!n) return std::nullopt;
            request.delayMs = *n;
        } else if (arg.substr(0, 9) == "--quality") {
            const auto text = value("--quality");
            const auto n = text ? number(*text, 1, 100) : std::nullopt;
            if (!n) return std::nullopt;
            request.quality = *n;
        } else if (arg.substr(0, 8) == "--output") {
            const auto path = value("--output");
            // "--output=" with no name falls back; "-" selects standard output and leaves `output`
            // empty.
            if (!path || path->empty()) return std::nullopt;
            request.toStdout = *path == "-";
            request.output = request.toStdout ? std::string() : std::string(*path);
            haveOutput = true;
        } else {
            return std::nullopt;
        }
    }
    if (!screen || !haveOutput) return std::nullopt;
    if (!request.toStdout) {
        const std::string ext = extension(request.output);
        // .bmp and every other extension fall back, so this path only ever encodes PNG or JPEG.
        if (ext == ".jpg" || ext == ".jpeg")
            request.jpeg = true;
        else if (ext != ".png")
            return std::nullopt;
        request.output = absolute(request.output);
        struct stat info {};
        // The path is made absolute before the check, and a directory target falls back so that
        // the full program reports it.
        if (::stat(request.output.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::nullopt;
    }
    return request;
}

std::optional<int> runQuickCapture(const QuickRequest& request) {
    // A Wayland desktop's X server shows a black root; its screen comes through the desktop portal.
    if (waylandSession()) return std::nullopt;
    const int limit = answerLimitSeconds(kDisplayWaitSeconds);
    platform::RootGrab root;
    {
        // This deadline covers only the connection; if the X server never answers, the process
        // ends with status 1 instead of hanging.
        const AnswerDeadline deadline(limit, messages::displayNotAnswering(limit));
        // An unusual root format falls back here, before any delay is waited.
        if (!root.connect() || !root.rootIsRgb32()) return std::nullopt;
    }

    if (request.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(request.delayMs));
    // A second deadline covers the grab itself and is released once grab returns, so the time
    // spent encoding is not limited.
    std::optional<AnswerDeadline> deadline(std::in_place, limit, messages::displayNotAnswering(limit));
    // Read after the wait: monitors may have come or gone meanwhile.
    const platform::ScreenArea area = root.primaryMonitor();
    // The encoders start with the first band of the screen and wait for the rows still to come.
    output::RowGate gate;
    output::PixelRows rows;
    std::vector<unsigned char> bytes;
    bool encoded = false;
    std::thread encoder;
    // The callback runs once per band of rows. The first call starts the encoder thread on the
    // grab's buffer, and every call lets the encoder read up to `ready` rows.
    const bool grabbed = root.grab(area, [&](const unsigned char* bits, long bytesPerLine, int ready) {
        if (!encoder.joinable()) {
            rows = {bits, bytesPerLine, area.width, area.height, &gate};
            encoder = std::thread([&] {
                encoded = request.jpeg ? output::encodeJpegRows(rows, request.quality, 0, &bytes)
                                       : output::encodePngRows(rows, 0, &bytes);
            });
        }
        gate.open(ready);
    });
    deadline.reset();
    // Releases an encoder still waiting for rows before it is joined. The thread's captures live
    // on this stack, and it is joined before any return below.
    if (!grabbed) gate.fail();
    if (encoder.joinable()) encoder.join();
    if (!grabbed) return fail(messages::cannotReadScreen());
    if (!encoded)
        return fail(messages::cannotEncode(request.toStdout ? "-" : request.output, area.width, area.height));
    if (request.toStdout) {
        // With SIGPIPE ignored, a reader that has gone away turns into a write error with a
        // message instead of killing the process.
        std::signal(SIGPIPE, SIG_IGN);
        if (!writeAll(STDOUT_FILENO, bytes.data(), bytes.size()))
            return fail(messages::cannotWriteStdout(std::strerror(errno)));
        return 0;
    }
    const core::FileWriteResult written = core::writeFileSafely(request.output, bytes.data(), bytes.size());
    if (!written) return fail(messages::cannotSave(request.output, written.error));
    return 0;
}

} // namespace cli
