#include "cli/CaptureOptions.h"

#include <QCoreApplication>

namespace cli {

namespace {

const QString kKeepClipboard = QStringLiteral("--keep-clipboard");

struct Reader {
    const QStringList& args;
    qsizetype at = 1;
    CaptureOptions result;

    void fail(const QString& why) {
        if (result.action == CaptureOptions::Action::Error) return;
        result.action = CaptureOptions::Action::Error;
        result.error = why;
    }

    // The value of an option that takes one: "--name=value" or the next argument.
    bool value(const QString& arg, const QString& name, QString* out) {
        if (arg.startsWith(name + QLatin1Char('='))) {
            *out = arg.mid(name.size() + 1);
            return true;
        }
        if (at + 1 >= args.size()) {
            fail(QStringLiteral("'%1' 옵션에는 값이 필요합니다").arg(name));
            return false;
        }
        *out = args.at(++at);
        return true;
    }

    bool number(const QString& name, const QString& text, int low, int high, int* out) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok || n < low || n > high) {
            fail(QStringLiteral("'%1' 옵션의 값 '%2'이(가) 올바르지 않습니다 (%3~%4)")
                     .arg(name, text)
                     .arg(low)
                     .arg(high));
            return false;
        }
        *out = int(n);
        return true;
    }
};

bool matches(const QString& arg, const QString& name) {
    return arg == name || arg.startsWith(name + QLatin1Char('='));
}

} // namespace

bool isCommandLineCall(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Any option of the capture alone also means the command line, so that a forgotten
        // "--capture" gets a message rather than the window.
        for (const char* name :
             {"--capture", "--delay", "--output", "--quality", "--record", "--duration", "--fps", "--text"})
            if (matches(a, QLatin1String(name))) return true;
        for (const char* name : {"--help", "--version", "--pointer", "--clipboard", "--keep-clipboard"})
            if (a == QLatin1String(name)) return true;
    }
    return false;
}

CaptureOptions parseOptions(const QStringList& arguments) {
    Reader r{arguments, 1, {}};
    bool haveMode = false;
    bool help = false, version = false, keep = false;
    for (; r.at < arguments.size() && r.result.action != CaptureOptions::Action::Error; ++r.at) {
        const QString arg = arguments.at(r.at);
        QString v;
        if (arg == QLatin1String("--help")) {
            help = true;
        } else if (arg == QLatin1String("--version")) {
            version = true;
        } else if (arg == kKeepClipboard) {
            keep = true;
        } else if (arg == QLatin1String("--pointer")) {
            r.result.pointer = true;
        } else if (arg == QLatin1String("--clipboard")) {
            r.result.clipboard = true;
        } else if (matches(arg, QStringLiteral("--text"))) {
            r.result.text = true;
            // "--text FILE" names a picture to read; "--text" alone reads the capture.
            if (arg.startsWith(QStringLiteral("--text="))) {
                r.result.textFile = arg.mid(7);
                if (r.result.textFile.isEmpty())
                    r.fail(QStringLiteral("'--text' 옵션의 파일 이름이 비어 있습니다"));
            } else if (r.at + 1 < arguments.size() && !arguments.at(r.at + 1).startsWith(QLatin1Char('-'))) {
                r.result.textFile = arguments.at(++r.at);
            }
        } else if (matches(arg, QStringLiteral("--capture"))) {
            if (!r.value(arg, QStringLiteral("--capture"), &v)) break;
            static const QStringList modes = {QStringLiteral("screen"), QStringLiteral("window"),
                                              QStringLiteral("area"), QStringLiteral("pick")};
            const qsizetype m = modes.indexOf(v);
            if (m < 0) {
                r.fail(QStringLiteral("캡쳐 방식 '%1'을(를) 알 수 없습니다 (screen, window, area, pick)")
                           .arg(v));
                break;
            }
            r.result.mode = CaptureOptions::Mode(m);
            haveMode = true;
        } else if (matches(arg, QStringLiteral("--record"))) {
            if (!r.value(arg, QStringLiteral("--record"), &v)) break;
            static const QStringList modes = {QStringLiteral("screen"), QStringLiteral("window"),
                                              QStringLiteral("area")};
            const qsizetype m = modes.indexOf(v);
            if (m < 0) {
                r.fail(QStringLiteral("녹화 방식 '%1'을(를) 알 수 없습니다 (screen, area, window)").arg(v));
                break;
            }
            r.result.mode = CaptureOptions::Mode(m);
            r.result.record = true;
        } else if (matches(arg, QStringLiteral("--duration"))) {
            if (!r.value(arg, QStringLiteral("--duration"), &v)) break;
            bool ok = false;
            const double s = v.toDouble(&ok);
            if (!ok || !(s > 0) || s > 86400) {
                r.fail(QStringLiteral(
                           "'--duration' 옵션의 값 '%1'이(가) 올바르지 않습니다 (0 초과 86400 이하의 초)")
                           .arg(v));
                break;
            }
            r.result.durationMs = qMax(1, int(s * 1000 + 0.5));
        } else if (matches(arg, QStringLiteral("--fps"))) {
            if (r.value(arg, QStringLiteral("--fps"), &v))
                r.number(QStringLiteral("--fps"), v, 10, 60, &r.result.fps);
        } else if (matches(arg, QStringLiteral("--delay"))) {
            if (r.value(arg, QStringLiteral("--delay"), &v))
                r.number(QStringLiteral("--delay"), v, 0, kMaxDelayMs, &r.result.delayMs);
        } else if (matches(arg, QStringLiteral("--quality"))) {
            if (r.value(arg, QStringLiteral("--quality"), &v))
                r.number(QStringLiteral("--quality"), v, 1, 100, &r.result.quality);
        } else if (matches(arg, QStringLiteral("--output"))) {
            if (!r.value(arg, QStringLiteral("--output"), &v)) break;
            if (v.isEmpty()) {
                r.fail(QStringLiteral("'--output' 옵션의 파일 이름이 비어 있습니다"));
                break;
            }
            r.result.toStdout = v == QLatin1String("-");
            r.result.output = r.result.toStdout ? QString() : v;
        } else if (matches(arg, QStringLiteral("--app-dir"))) {
            if (r.value(arg, QStringLiteral("--app-dir"), &r.result.appDir)) continue;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            r.fail(QStringLiteral("알 수 없는 옵션 '%1'").arg(arg));
        } else {
            r.fail(QStringLiteral("필요 없는 인자 '%1'").arg(arg));
        }
    }
    CaptureOptions& o = r.result;
    if (o.action == CaptureOptions::Action::Error) return o;
    if (help)
        o.action = CaptureOptions::Action::Help;
    else if (version)
        o.action = CaptureOptions::Action::Version;
    else if (keep)
        o.action = CaptureOptions::Action::KeepClipboard;
    else if (o.record && haveMode)
        r.fail(QStringLiteral("'--capture'와 '--record'는 함께 쓸 수 없습니다"));
    else if (!o.textFile.isEmpty() && (haveMode || o.record))
        r.fail(QStringLiteral("'--text 파일'과 '--capture'는 함께 쓸 수 없습니다"));
    else if (!o.textFile.isEmpty())
        o.action = CaptureOptions::Action::RecogniseFile;
    else if (!haveMode && !o.record)
        r.fail(QStringLiteral("'--capture' 옵션으로 캡쳐 방식을 정해야 합니다"));
    return o;
}

QString helpText() {
    return QStringLiteral(
        "사용법: pixora [--app-dir 폴더]\n"
        "  또는: pixora --capture 방식 [--delay MS] [--pointer] [--output 파일|-] [--clipboard] [--quality "
        "N]\n"
        "  또는: pixora --capture 방식 --text [--output 파일]\n"
        "  또는: pixora --text 그림파일\n"
        "프로그램 창을 띄우지 않고 화면을 캡쳐하여 그림파일로 저장합니다.\n"
        "\n"
        "  --capture 방식     screen: 주 모니터의 화면 전체 (F2와 같음)\n"
        "                     window: 활성화된 창, 테두리 포함 (F4와 같음)\n"
        "                     area:   영역을 지정하여 (F3과 같음)\n"
        "                     pick:   윈도우를 클릭하여 (F5와 같음)\n"
        "  --delay MS         화면을 읽기 전에 MS 밀리초 기다림 (0~600000, 기본 0)\n"
        "  --pointer          마우스 포인터도 그려 넣음 (screen, window)\n"
        "  --output 파일      저장할 파일; 형식은 확장자가 정함 (.png, .jpg, .jpeg, .bmp,\n"
        "                     대소문자 무관). 있던 파일은 저장이 끝난 뒤에 한 번에 바뀜\n"
        "  --output -         PNG를 표준 출력으로 씀\n"
        "                     --output이 없으면 그림 폴더에 날짜-시간 이름의 .png로 저장\n"
        "  --clipboard        클립보드에도 복사함 (다른 프로그램이 클립보드를 가져갈 때까지\n"
        "                     작은 프로세스가 남아 내용을 지킴)\n"
        "  --quality N        JPEG 품질 1~100 (기본 90)\n"
        "  --text             캡쳐한 화면의 글자를 읽어 표준 출력으로 씀 (--output이 있을\n"
        "                     때만 그림도 저장)\n"
        "  --text 그림파일    그림파일(.png, .jpg, .bmp 등)의 글자를 읽어 표준 출력으로 씀\n"
        "  --app-dir 폴더     프로그램의 파일을 둘 폴더\n"
        "\n"
        "  또는: pixora --record 방식 [--duration 초] [--fps N] [--pointer] [--output 파일]\n"
        "화면을 동영상으로 녹화합니다. Ctrl+C(SIGINT)나 SIGTERM을 받으면 그때까지 녹화한 것을\n"
        "완전한 파일로 마치고 끝냅니다.\n"
        "  --record 방식      screen: 주 모니터의 화면 전체\n"
        "                     area:   영역을 지정하여 (F3과 같음)\n"
        "                     window: 활성화된 창, 테두리 포함\n"
        "  --duration 초      이 시간만큼 녹화하고 끝냄 (없으면 멈출 때까지)\n"
        "  --fps N            초당 장면 수 10~60 (기본 30, GIF는 50까지)\n"
        "  --output 파일      .mp4 (H.264), .webm (VP9), .gif; 없으면 캡쳐동영상 폴더에\n"
        "                     날짜-시간 이름의 .mp4로 저장\n"
        "  --help             이 도움말을 보이고 끝냄\n"
        "  --version          버전 정보를 보이고 끝냄\n"
        "\n"
        "끝낼 때의 상태: 0 파일이 디스크에 완전히 저장됨, 1 캡쳐나 저장 실패(표준 오류에 이유),\n"
        "2 잘못된 사용법.\n");
}

QString versionText() {
    return QStringLiteral("pixora (Pixora) 6.07\n"
                          "Copyright (C) Veltrane\n");
}

} // namespace cli
