#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

// A local path (absolute or relative, with or without "file:") or an absolute URL with a scheme.
// A single letter before ':' is taken for a drive letter, not a scheme.
QUrl targetUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

bool openDocument(const QString& target) {
    if (target.trimmed().isEmpty()) return false;
    const QUrl url = targetUrl(target);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace platform
