/*
 * Hands the active captured picture to a graphics program, or starts that program with no file.
 * The picture is encoded in its own format and written to the one shared temporary image file, and
 * that file's path becomes the program's single argument. The slot number picks the path field: 1
 * picks the first field, and any other number picks the second.
 */
#include "output/launch/GraphicLaunchers.h"

#include "core/MessagePort.h"
#include "core/SafeFileWriter.h"
#include "output/PictureWriter.h"
#include "output/launch/Launch.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QLineEdit>

namespace output {

GraphicLaunchers::GraphicLaunchers(workspace::ImageWorkspace& pages, QWidget* window, QLineEdit* path1,
                                   QLineEdit* path2)
    : pages_(pages)
    , window_(window)
    , path1_(path1)
    , path2_(path2) {}

void GraphicLaunchers::handPicture(int slot) {
    // Both checks are needed: there must be pages and also an active page image. Otherwise the
    // user gets a message and nothing is started.
    if (pages_.pageCount() == 0 || !pages_.ActivePageImage()) {
        core::showMessage(window_, QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!"));
        return;
    }
    // The picture's own format: BMP data for bitmaps, a JPEG page's own JPEG data.
    const QString file = TempImageFile();
    const workspace::Picture& picture = pages_.ActivePageImage()->picture();
    const QByteArray bytes =
        encodePicture(picture, picture.isJpeg() ? PictureFormat::Jpeg : PictureFormat::Bmp);
    // Empty encoded bytes turn into an error text, and no file is written. Otherwise the writer's
    // error text is used, and an empty text means the write succeeded.
    const QString error = bytes.isEmpty() ? QStringLiteral("그림을 파일로 만들 수 없습니다")
                                          : core::SafeFileWriter::write(file, bytes).error;
    if (!error.isEmpty()) {
        core::showMessage(
            window_, QStringLiteral("앗! 임시 그림파일을 저장하지 못했습니다..!\n%1\n%2").arg(file, error),
            core::Icon::Critical);
        return;
    }
    // The same file name is used on every hand-off, so each hand-off overwrites the picture handed
    // before it.
    launchProgram(window_, pathOf(slot)->text(), {file});
}

void GraphicLaunchers::startAlone(int slot) {
    launchProgram(window_, pathOf(slot)->text());
}

} // namespace output
