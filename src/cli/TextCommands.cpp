/*
 * Turns a picture into text on standard output. printTextOfFile reads and decodes a picture file
 * and passes it to printTextOf, which runs recognition with the languages from the saved text
 * settings. Each failure becomes one "pixora: " line on standard error and the failed exit status.
 */
#include "cli/TextCommands.h"

#include "cli/CommandLineCapture.h"
#include "core/OutsideFile.h"
#include "text/Recognition.h"
#include "text/TextSettings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>

namespace cli {

namespace {

// Picture files larger than this are refused before they are read.
constexpr qint64 kMaxPictureFileBytes = 512LL * 1024 * 1024;

int fail(const QString& why) {
    const QByteArray bytes = (QStringLiteral("pixora: ") + why + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return kExitFailed;
}

} // namespace

int printTextOf(const QImage& picture) {
    // Nothing sets this flag, so recognition always runs to its end.
    std::atomic_bool cancel{false};
    text::RecognitionOptions options;
    options.languages = text::TextSettings::load().languages;
    const text::RecognitionResult result = text::recognise(picture, options, cancel);
    if (!result.ok()) return fail(result.error);
    QByteArray bytes = result.text.toUtf8();
    // Empty text prints nothing at all, not even a blank line.
    if (!bytes.isEmpty()) bytes += '\n';
    // A short write or a failed flush, for example on a closed pipe, counts as failure, so a
    // truncated result never exits with success.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("표준 출력에 쓸 수 없습니다"));
    return kExitOk;
}

int printTextOfFile(const CaptureOptions& options) {
    const QString path = options.textFile;
    const core::OutsideFile file = core::OutsideFile::read(path, kMaxPictureFileBytes);
    if (file.missing()) return fail(QStringLiteral("%1: 파일이 없습니다").arg(path));
    if (!file.ok()) return fail(QStringLiteral("%1: %2").arg(path, file.reason));
    // The picture is decoded from memory, so the reader guesses the format from the bytes rather
    // than from the file name.
    QBuffer buffer;
    buffer.setData(file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(QStringLiteral("%1: 그림파일로 읽을 수 없습니다 (%2)").arg(path, reader.errorString()));
    return printTextOf(picture);
}

} // namespace cli
