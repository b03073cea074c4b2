/*
 * Shared helpers for the launcher windows: the temporary picture's path, starting a program and
 * reporting failure, turning typed text into an http or https address, and opening the home
 * folder.
 */
#include "output/launch/Launch.h"

#include "core/AppPaths.h"
#include "core/MessagePort.h"
#include "platform/Shell.h"

#include <QDir>
#include <QRegularExpression>

namespace output {

// A fixed name in the application folder, so every hand-off reuses one file.
QString TempImageFile() {
    return core::AppPaths::path(QStringLiteral("Imsi.bmp"));
}

bool launchProgram(QWidget* parent, const QString& program, const QStringList& arguments) {
    const QString path = program.trimmed();
    // The path is trimmed first. A blank path is never passed to startProgram; it gets its own
    // message.
    if (!path.isEmpty() && platform::startProgram(path, arguments)) return true;
    core::showMessage(parent, path.isEmpty()
                                  ? QStringLiteral("앗! 실행할 프로그램의 경로가 없습니다..!")
                                  : QStringLiteral("앗! 프로그램을 실행할 수 없습니다..!\n%1").arg(path));
    return false;
}

QUrl webAddressFor(const QString& typed) {
    const QString text = typed.trimmed();
    // Text that looks like a local path, with a backslash or a leading '/', '~' or '.', is refused
    // before any scheme is parsed.
    if (text.isEmpty() || text.contains(QLatin1Char('\\')) || text.startsWith(QLatin1Char('/')) ||
        text.startsWith(QLatin1Char('~')) || text.startsWith(QLatin1Char('.')))
        return {};
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"));
    QString address = text;
    if (const QRegularExpressionMatch m = scheme.match(text); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        const bool hostAndPort =
            QRegularExpression(QStringLiteral("^\\d+(/.*)?$")).match(m.captured(2)).hasMatch();
        if (name != QLatin1String("http") && name != QLatin1String("https") && !hostAndPort) return {};
        if (hostAndPort) address = QStringLiteral("http://") + text;
    } else {
        address = QStringLiteral("http://") + text;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
    return url;
}

void openFileManager(QWidget* parent) {
    if (!platform::openDocument(QDir::homePath()))
        core::showMessage(parent, QStringLiteral("앗! 파일 관리자를 열 수 없습니다..!"));
}

} // namespace output
