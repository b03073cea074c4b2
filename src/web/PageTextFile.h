#pragma once

#include <QByteArray>
#include <QString>

namespace web {

// Writes a saved page text; false (and no partial file) when it could not be written completely.
bool writePageTextFile(const QString& path, const QByteArray& bytes);

} // namespace web
