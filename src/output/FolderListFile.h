#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace output {

// FolderList.txt, the batch save's list of folder names: the CSV stream of an in-memory table with
// the one text field `List`, in code page 949 with CR LF line ends (UTF-8 behind a byte-order mark
// when a name holds a character code page 949 lacks; both are read). Rows keep their file order;
// an empty name stands for a row whose name is null.
class FolderListFile {
public:
    // Size of the field `List` in code page 949 bytes.
    static constexpr int kNameBytes = 30;

    struct ReadResult {
        QStringList names; // one entry per row
        QString error;     // empty on success; on failure `names` is empty
        bool ok() const { return error.isEmpty(); }
    };

    // The file's exact bytes for `names`.
    static QByteArray format(const QStringList& names);
    // Reads a file's bytes. Never throws; bad input yields an error text.
    static ReadResult parse(const QByteArray& bytes);

    // Reads the file at `path`; a file that cannot be opened is an error. Error texts are Korean
    // reasons without the path.
    static ReadResult read(const QString& path);
    // Replaces the file at `path` through the checked writer, so a failure keeps the old file.
    // Returns a Korean reason, empty on success.
    static QString write(const QString& path, const QStringList& names);

    // `name` cut to at most kNameBytes bytes, never inside a character: code page 949 bytes, or UTF-8
    // bytes for a character code page 949 lacks.
    static QString clipName(const QString& name);
};

} // namespace output
