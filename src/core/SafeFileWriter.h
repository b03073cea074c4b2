#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace core {

// The one way the program writes a file. The bytes go to a new temporary file in the target's
// folder, written unbuffered with every write checked, synced to the disk and closed with that
// checked too; only then is the temporary renamed over the target. On any failure the temporary is
// removed and the target keeps its old bytes (or stays absent). A full disk therefore never leaves a
// truncated or empty file behind under the real name.
//
// An existing target keeps its permission bits; a symbolic link is followed and the file it names is
// replaced. Safe to call from any thread.
class SafeFileWriter {
public:
    struct Result {
        bool ok = false;
        // Empty on success; otherwise a Korean sentence naming the step that failed and the system's
        // reason, for callers that show a reason beside their own message.
        QString error;
        explicit operator bool() const { return ok; }
    };

    [[nodiscard]] static Result write(const QString& path, QByteArrayView bytes);
};

} // namespace core
