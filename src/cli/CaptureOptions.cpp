/*
 * Parses command-line arguments into CaptureOptions. A Reader holds the argument list, a cursor
 * and the result; its helpers take an option's value and check numbers against a range, and fail
 * keeps only the first error, which stops the main loop. After the loop, help, version and
 * keep-clipboard win over everything else; then conflicting or missing options are rejected, and a
 * text file alone selects recognition. isCommandLineCall decides beforehand whether the arguments
 * belong here or to the window.
 */
#include "cli/CaptureOptions.h"

#include "cli/plain/Usage.h"

#include <QCoreApplication>

namespace cli {

namespace {

const QString kKeepClipboard = QStringLiteral("--keep-clipboard");

struct Reader {
    const QStringList& args;
    // Starts at 1 to skip the program name.
    qsizetype at = 1;
    CaptureOptions result;

    void fail(const QString& why) {
        // The first error wins; later failures keep its message.
        if (result.action == CaptureOptions::Action::Error) return;
        result.action = CaptureOptions::Action::Error;
        result.error = why;
    }

    // The value of an option that takes one: "--name=value" or the next argument.
    bool value(const QString& arg, const QString& name, QString* out) {
        // In the "--name=value" form the value may be empty, as in "--name=".
        if (arg.startsWith(name + QLatin1Char('='))) {
            *out = arg.mid(name.size() + 1);
            return true;
        }
        // In the separate form the next argument is taken as it is, even when it begins with '-'.
        if (at + 1 >= args.size()) {
            fail(QStringLiteral("'%1' 옵션에는 값이 필요합니다").arg(name));
            return false;
        }
        *out = args.at(++at);
        return true;
    }

    bool number(const QString& name, const QString& text, int low, int high, int* out) {
        bool ok = false;
        // Parsed as a 64-bit number so that values beyond int fail the range check; "--fps 120"
        // fails against 10~60.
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
    // Only the exact name or the name followed by '=' matches, so "--textfile" is not "--text".
    return arg == name || arg.startsWith(name + QLatin1Char('='));
}

} // namespace

bool isCommandLineCall(const QStringList& arguments) {
    // The window takes "--app-dir DIR" alone. Anything else belongs to the command line, so that a
    // mistyped option or a forgotten "--capture" gets a message and exit status 2 rather than the window.
    static const QString appDir = QStringLiteral("--app-dir");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // "--app-dir" followed by a value is skipped; as the last argument it falls through and
        // makes this a command-line call.
        if (a == appDir && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        if (a.startsWith(appDir + QLatin1Char('='))) continue;
        return true;
    }
    return false;
}

CaptureOptions parseOptions(const QStringList& arguments) {
    Reader r{arguments, 1, {}};
    bool haveMode = false;
    bool help = false, version = false, keep = false;
    // The loop ends at the first error; some options also break right after failing.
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
                // Skips the 7 characters of "--text=".
                r.result.textFile = arg.mid(7);
                if (r.result.textFile.isEmpty())
                    r.fail(QStringLiteral("'--text' 옵션의 파일 이름이 비어 있습니다"));
            } else if (r.at + 1 < arguments.size() && !arguments.at(r.at + 1).startsWith(QLatin1Char('-'))) {
                r.result.textFile = arguments.at(++r.at);
            }
        } else if (matches(arg, QStringLiteral("--capture"))) {
            if (!r.value(arg, QStringLiteral("--capture"), &v)) break;
            static const QStringList modes = {QStringLiteral("screen"), QStringLiteral("window"),
                                              QStringLiteral("area"), QStringLiteral("pick"),
                                              QStringLiteral("scroll")};
            // The index is cast to Mode, so the cast relies on this list's order matching the
            // enum.
            const qsizetype m = modes.indexOf(v);
            if (m < 0) {
                r.fail(
                    QStringLiteral("캡쳐 방식 '%1'을(를) 알 수 없습니다 (screen, window, area, pick, scroll)")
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
            // Recording reuses the first three Mode values, in the same order.
            r.result.mode = CaptureOptions::Mode(m);
            r.result.record = true;
        } else if (matches(arg, QStringLiteral("--duration"))) {
            if (!r.value(arg, QStringLiteral("--duration"), &v)) break;
            bool ok = false;
            const double s = v.toDouble(&ok);
            // !(s > 0) also rejects NaN, which fails every comparison.
            if (!ok || !(s > 0) || s > 86400) {
                r.fail(QStringLiteral(
                           "'--duration' 옵션의 값 '%1'이(가) 올바르지 않습니다 (0 초과 86400 이하의 초)")
                           .arg(v));
                break;
            }
            // Rounded to the nearest millisecond, at least 1: 0.0004 seconds gives 0.4 + 0.5,
            // which truncates to 0 and is raised to 1.
            r.result.durationMs = qMax(1, int(s * 1000 + 0.5));
        } else if (matches(arg, QStringLiteral("--fps"))) {
            if (r.value(arg, QStringLiteral("--fps"), &v))
                r.number(QStringLiteral("--fps"), v, 10, 60, &r.result.fps);
        } else if (matches(arg, QStringLiteral("--window"))) {
            if (!r.value(arg, QStringLiteral("--window"), &v)) break;
            bool ok = false;
            // A "0x" prefix in either case reads the value as hexadecimal, otherwise as decimal;
            // zero and values above 32 bits are rejected.
            r.result.windowId = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                    ? v.mid(2).toULongLong(&ok, 16)
                                    : v.toULongLong(&ok, 10);
            if (!ok || r.result.windowId == 0 || r.result.windowId > 0xFFFFFFFFull)
                r.fail(QStringLiteral("'--window' 옵션의 값 '%1'이(가) 올바른 창 번호가 아닙니다").arg(v));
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
            // "-" means standard output and leaves the file name empty.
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
    // Help, version and keep-clipboard are checked first and override all else, even a missing
    // "--capture": "--capture scroll --help" gives Help.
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
    else if (o.windowId != 0 && (o.record || o.mode != CaptureOptions::Mode::Scroll))
        r.fail(QStringLiteral("'--window'는 '--capture scroll'과만 쓸 수 있습니다"));
    // "--window" is accepted only with "--capture scroll".
    return o;
}

QString helpText() {
    return QString::fromStdString(usage::helpText());
}

QString versionText() {
    return QStringLiteral("pixora (Pixora) 6.07\n"
                          "Copyright (C) Veltrane\n");
}

} // namespace cli
