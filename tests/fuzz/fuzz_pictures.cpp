// Picture files: the first byte picks the reader (JPEG or BMP through the program's own file opener,
// JPEG bytes straight to the decoder); the rest is the file. Any bytes give a picture or a reason,
// and a picture is never larger than the memory budget allows.
#include "FuzzSupport.h"
#include "workspace/JpegDecoder.h"
#include "workspace/PictureFile.h"
#include "workspace/PictureMemory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::guiApplication();
    // Small, so huge declared sizes are refused instead of taking the machine's memory.
    workspace::setPictureByteBudget(64 * 1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
    case 1: {
        const QString name = data[0] % 3 == 0 ? QStringLiteral("p.jpg") : QStringLiteral("p.bmp");
        const workspace::PictureLoad load = workspace::loadPictureFile(fuzz::scratchFile(name, bytes));
        FUZZ_CHECK(load.ok || !load.error.isEmpty());
        if (load.ok) FUZZ_CHECK(workspace::pictureFits(load.picture.image().size()));
        break;
    }
    case 2: {
        QString error;
        int last = -1;
        const QImage image = workspace::decodeJpeg(
            bytes,
            [&last](workspace::ProgressStage, int percent) {
                FUZZ_CHECK(percent >= 0 && percent <= 100);
                last = percent;
            },
            &error);
        FUZZ_CHECK(image.isNull() ? !error.isEmpty() : image.format() == QImage::Format_RGB32);
        break;
    }
    }
    return 0;
}
