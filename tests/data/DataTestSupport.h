#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A scratch DataDir with the database path inside a folder that does not exist yet.
class TempDataDir {
public:
    QString folder() const { return dir_.path() + "/Data"; }
    QString dbPath() const { return folder() + "/Pixora.db"; }

private:
    QTemporaryDir dir_;
};

QByteArray fileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// Names of the files in `folder`, sorted.
QStringList filesIn(const QString& folder);
// Runs `statements` on the SQLite file at `path` through a plain connection of its own (creating the
// file when missing); returns false at the first failure.
bool runRawSql(const QString& path, const QStringList& statements);
// The first column of every row of `sql` on the file at `path`.
QStringList rawColumn(const QString& path, const QString& sql);
