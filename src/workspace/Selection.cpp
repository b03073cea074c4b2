// The selection band on the image pages, the crop into a new page and the copy of the selection.
// The band is an overlay of the image control, so no picture ever holds band pixels.
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/PageIcons.h"
#include "workspace/PictureMemory.h"
#include "workspace/ScreenCursor.h"
#include "workspace/StatusPanels.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QSlider>
#include <QTabWidget>

namespace workspace {

namespace {

QString pressText(QPoint p) {
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}
QString moveText(int x, int y) {
    return QStringLiteral("(%1 , %2)").arg(x).arg(y);
}

// `area` of `picture` as a new bitmap of the area's size; parts outside the picture are white.
QImage cropPicture(const QImage& picture, const QRect& area) {
    QImage crop = allocatePicture(area.size());
    if (crop.isNull()) return crop;
    const QRect inside = area & picture.rect();
    if (inside != area) crop.fill(Qt::white);
    if (!inside.isEmpty()) {
        QPainter p(&crop);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(inside.topLeft() - area.topLeft(), picture, inside);
    }
    return crop;
}

} // namespace

void ImageWorkspace::showBand() {
    ImageView* image = ActivePageImage();
    if (!image) return;
    if (bandView_ && bandView_ != image) bandView_->clearBand();
    image->setBand({SelRect.Left, SelRect.Top}, {SelRect.Right, SelRect.Bottom});
    if (bandView_ != image) {
        bandView_ = image;
        // A page closed while it shows the band takes the band with it.
        connect(image, &QObject::destroyed, this, [this, image] {
            if (bandView_ == image || !bandView_) BandShown = false;
        });
    }
}

void ImageWorkspace::removeBand() {
    if (bandView_) bandView_->clearBand();
}

void ImageWorkspace::ToggleBand() {
    if (bandView_ && bandView_->bandShown())
        removeBand();
    else
        showBand();
}

void ImageWorkspace::NewImageMouseDown(ImageView* sender, Qt::MouseButton button, QPointF pos) {
    if (pageCount() == 0 || !sender) return;
    const QPoint at = sender->pictureCoordinates(pos);
    Selecting = false;
    if (BandShown) {
        removeBand();
        BandShown = false;
    }
    if (button == Qt::LeftButton) {
        Selecting = true;
        setScreenCursor(Qt::CrossCursor);
        SelRect = {at.x(), at.y(), at.x(), at.y()};
    }
    status_->setPanelText(2, pressText(at));
    status_->setPanelText(3, QString());
}

void ImageWorkspace::NewImageMouseMove(ImageView* sender, QPointF pos) {
    if (pageCount() == 0 || !sender) return;
    const QPoint at = sender->pictureCoordinates(pos);
    status_->setPanelText(2, moveText(at.x(), at.y()));
    if (!Selecting) return;
    SelRect.Right = at.x();
    SelRect.Bottom = at.y();
    showBand();
    BandShown = true;
    status_->setPanelText(3, moveText(SelRect.Right - SelRect.Left, SelRect.Bottom - SelRect.Top));
}

void ImageWorkspace::NewImageMouseUp(ImageView* sender, Qt::MouseButton, QPointF pos) {
    if (pageCount() == 0 || !sender || !Selecting) return;
    const QPoint at = sender->pictureCoordinates(pos);
    resetScreenCursor();
    Selecting = false;
    SelRect.Right = at.x();
    SelRect.Bottom = at.y();
    // The band always outlines what a crop or copy takes, even if the release came from elsewhere.
    if (BandShown) showBand();
}

QImage ImageWorkspace::cropOfActivePicture() const {
    const ImageView* image = ActivePageImage();
    const QRect area = SelRect.cropArea();
    if (!image || area.isEmpty()) return {};
    return cropPicture(image->picture().image(), area);
}

void ImageWorkspace::EditCrop1Execute() {
    if (pageCount() == 0 || SelRect.cropArea().isEmpty()) return;
    if (BandShown) {
        removeBand();
        BandShown = false;
    }
    const QImage crop = cropOfActivePicture();
    if (crop.isNull()) return; // too large to hold: nothing happens
    NewImagePage();
    ImageView* image = ActivePageImage();
    image->AskToSave = 1;
    status_->setPanelText(
        1, QStringLiteral("Height: %1 pixels Width: %2 pixels").arg(crop.height()).arg(crop.width()));
    image->setPicture(Picture::fromBitmap(crop));
    Selecting = false;
    SelRect = {};
    mainWindow_->update();
    const QString zoom = QStringLiteral("%1%").arg(zoomPercent());
    if (trackBar_) trackBar_->setToolTip(zoom);
    if (pctBtn_) pctBtn_->setText(zoom);
    ApplyZoom();
    setPageIcon(activePage(), 15);
}

void ImageWorkspace::CopySelection() {
    if (pageCount() == 0 || SelRect.cropArea().isEmpty()) return;
    const QImage crop = cropOfActivePicture();
    if (crop.isNull()) return; // too large to hold: the band stays and the clipboard is untouched
    removeBand();
    QGuiApplication::clipboard()->setImage(crop);
    if (ImageView* image = ActivePageImage()) status_->setPanelText(1, SizeText(image->picture()));
    Selecting = false;
    BandShown = false;
    SelRect = {};
}

} // namespace workspace
