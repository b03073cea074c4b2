#pragma once

#include <QString>
#include <QStringList>

namespace core {

// An INI file with the semantics of the classic Windows profile API wrapper: sections and keys
// matched without regard to case, values are text, a missing file/section/key yields the default,
// writing creates file and section as needed and leaves every other line as it was.
// The file is in code page 949, or UTF-8 behind a byte-order mark while it holds a text code page 949
// cannot (both are read), or UTF-8 without the mark when it came so (kept in that form); every call opens,
// works and closes it (nothing is cached). Writes go through the checked writer, so a failed write leaves the
// old file as it was.
class IniFile {
public:
    explicit IniFile(QString path)
        : path_(std::move(path)) {}

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Returns false when the file could not be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // The names of the file's sections, each once (the first spelling), in the file's order.
    QStringList ReadSections() const;
    // The keys of a section, each once, in the file's order.
    QStringList ReadSection(const QString& section) const;

    const QString& fileName() const { return path_; }

private:
    QString path_;
};

} // namespace core
