#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Opens a document, folder or web address with the desktop's default handler.
// `target` is a local path or an absolute URL. Returns false when nothing could be started.
bool openDocument(const QString& target);

// Starts a program detached, with an argument list; never through a shell.
bool startProgram(const QString& program, const QStringList& arguments = {});

} // namespace platform
