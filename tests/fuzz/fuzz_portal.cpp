// Answers of the desktop's screenshot portal: the first byte is the response code, the second picks
// what the answer's "uri" names (a fresh file in a folder of our own, a fresh file in the temporary
// folder, an address made of the input, or a value that is no text); the rest is the file or the
// address. Any answer gives a picture only for code 0 and a readable picture file, and only a file
// the portal left in the temporary folder is ever removed.
#include "FuzzSupport.h"
#include "platform/PortalScreenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <ctime>

using platform::PortalScreenshot;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint code = data[0] % 4;
    const QByteArray rest = fuzz::bytesOf(data + 2, size - 2);
    const time_t asked = ::time(nullptr);
    QVariantMap results;
    QString file;
    switch (data[1] % 4) {
    case 0:
        file = fuzz::scratchFile(QStringLiteral("answer.png"), rest);
        break;
    case 1: {
        file = QDir::tempPath() +
               QStringLiteral("/pixora-fuzz-portal-%1.png").arg(QCoreApplication::applicationPid());
        QFile out(file);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(rest) == rest.size());
        break;
    }
    case 2:
        results.insert(QStringLiteral("uri"), QString::fromUtf8(rest));
        break;
    case 3:
        results.insert(QStringLiteral("uri"), QVariant(rest.size()));
        break;
    }
    if (!file.isEmpty()) results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());

    const PortalScreenshot::Result result = PortalScreenshot::fromAnswer(code, results, asked);
    using Status = PortalScreenshot::Status;
    if (code == 1) FUZZ_CHECK(result.status == Status::Refused);
    if (code > 1) FUZZ_CHECK(result.status == Status::Failed);
    FUZZ_CHECK((result.status == Status::Ok) == !result.image.isNull());
    if (result.status == Status::Ok) FUZZ_CHECK(result.image.format() == QImage::Format_RGB32);
    if (!file.isEmpty()) {
        // A file of our own folder always stays; one in the temporary folder goes once it was read.
        const bool inTemporaryFolder = data[1] % 4 == 1;
        FUZZ_CHECK(QFileInfo::exists(file) == !(inTemporaryFolder && code == 0));
        QFile::remove(file);
    }
    return 0;
}
