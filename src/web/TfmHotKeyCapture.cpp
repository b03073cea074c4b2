#include "web/TfmHotKeyCapture.h"

#include "platform/GlobalHotkeys.h"
#include "web/HotKeyPointer.h"

namespace web {

TfmHotKeyCapture::TfmHotKeyCapture(std::unique_ptr<platform::GlobalHotkeys> hotkeys, QWidget* parent)
    : QDialog(parent)
    , grabScreen(GrabScreen)
    , hotkeys_(std::move(hotkeys)) {
    setObjectName(QStringLiteral("fmHotKeyCapture"));
    setWindowTitle(QStringLiteral("fmHotKeyCapture"));
    resize(318, 150);
    // The wait needs a modal loop but nothing on the screen: the keys arrive through the root window.
    setAttribute(Qt::WA_DontShowOnScreen);

    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F11}) {
        if (!hotkeys_ || !hotkeys_->grab(key)) refused_.append(key);
    }
    if (hotkeys_)
        connect(hotkeys_.get(), &platform::GlobalHotkeys::pressed, this, &TfmHotKeyCapture::HotKeyPressed);
}

TfmHotKeyCapture::~TfmHotKeyCapture() {
    releaseKeys();
}

bool TfmHotKeyCapture::keysReachFromOtherPrograms() const {
    return hotkeys_ && hotkeys_->reachesOtherPrograms();
}

void TfmHotKeyCapture::releaseKeys() {
    if (hotkeys_) hotkeys_->release();
}

void TfmHotKeyCapture::HotKeyPressed(Qt::Key key) {
    if (!isVisible()) return; // not waiting (yet, or any more)
    if (key == Qt::Key_Escape) {
        HotKeyResult.reset();
    } else if (key == Qt::Key_F11) {
        HotKeyResult = grabScreen(IncludePointer);
    } else {
        return;
    }
    accept();
}

void TfmHotKeyCapture::hideEvent(QHideEvent* event) {
    // However the wait ends, the keys belong to the desktop again at once.
    releaseKeys();
    QDialog::hideEvent(event);
}

} // namespace web
