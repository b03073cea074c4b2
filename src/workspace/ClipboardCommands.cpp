// Copying the active picture to the clipboard and pasting a clipboard bitmap as a new page.
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PictureFile.h"
#include "workspace/PictureMemory.h"
#include "workspace/ScreenCursor.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

namespace workspace {

QString pastedPictureFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    if (pictureFileKind(path) == PictureFileKind::Unsupported || !QFileInfo(path).isFile()) return {};
    return path;
}

void ImageWorkspace::Tbtn05Click() {
    if (pageCount() == 0) return;
    setScreenCursor(Qt::WaitCursor);
    if (BandShown) {
        CopySelection();
    } else if (const ImageView* image = ActivePageImage(); image && !image->picture().isEmpty()) {
        // A JPEG page hands over its decoded pixels.
        QGuiApplication::clipboard()->setImage(image->picture().image());
    }
    EnableImageActions();
    resetScreenCursor();
}

void ImageWorkspace::Tbtn06Click() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    Picture picture;
    // A picture file copied in a file manager is read as the file it is, turned the way it asks.
    if (const QString file = pastedPictureFile(data); !file.isEmpty()) {
        const PictureLoad load = loadPictureFile(file);
        if (load.ok) picture = Picture::fromBitmap(load.picture.image());
    }
    if (picture.isEmpty()) {
        if (!data || !data->hasImage()) return;
        QImage bitmap;
        {
            const ReaderLimitScope limit;
            bitmap = QGuiApplication::clipboard()->image();
        }
        picture = Picture::fromBitmap(bitmap);
    }
    // Unreadable or oversized clipboard contents are not taken, as if no bitmap were there.
    if (picture.isEmpty() || !pictureFits(picture.size())) return;

    NewImagePage();
    ImagePage* page = activePage();
    pageControl_->setTabText(pageControl_->indexOf(page),
                             QStringLiteral("Untitled%1").arg(pageControl_->indexOf(page)));
    ImageView* image = page->image();
    image->setPicture(picture);
    image->AskToSave = 1;
    // Natural size whatever the zoom says: no ApplyZoom here.
    image->setShownSize(picture.size());
}

} // namespace workspace
