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
// An existing target keeps its permission bits, owner and group: when the new file cannot keep them,
// or nobody may write the old one (no write bit, even for root), or the name holds no regular file
// (a folder, a FIFO, a device), nothing is written and the message says which. A symbolic link is
// followed and the file it names is replaced. Temporaries that saves killed midway left in the folder
// are removed once they are a day old. Safe to call from any thread.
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
