/*
 * Shows one picture full screen: TFullScreenImage paints it at one picture pixel per device pixel,
 * centred, and fills the rest of the exposed area with the window colour. TFullScreen puts that
 * image in a frameless, resizable scroll area and filters key and mouse events of the scroll area,
 * its viewport and the image. A press then a release anywhere, or a key that types a character,
 * accepts the dialog. Keys that type nothing go on to the scroll area.
 */
#include "workspace/TFullScreen.h"

#include "workspace/DevicePixels.h"
#include "workspace/StretchPaint.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace workspace {

TFullScreenImage::TFullScreenImage(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFullScreenImage::setPicture(const QImage& picture) {
    picture_ = picture;
    // A logical minimum size keeps the resizable scroll area from shrinking the image below the
    // picture, so it shows scroll bars instead.
    setMinimumSize(devicepx::toLogical(picture_.size(), devicePixelRatioF()));
    updateGeometry();
    update();
}

QSize TFullScreenImage::sizeHint() const {
    return devicepx::toLogical(picture_.size(), devicePixelRatioF());
}

// Centred when the picture fits; on a side where it is larger the offset clamps to 0. Example: a
// 1920-pixel-wide area and a 1000-pixel picture give x = 460.
QRect TFullScreenImage::pictureRect() const {
    // Device pixels: one picture pixel per screen pixel, however the desktop is scaled.
    const QSize area = devicepx::toDevice(rect(), devicePixelRatioF()).size();
    const QSize s = picture_.size();
    return QRect(QPoint(qMax(0, (area.width() - s.width()) / 2), qMax(0, (area.height() - s.height()) / 2)),
                 s);
}

void TFullScreenImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal ratio = devicePixelRatioF();
    // Painter coordinates become device pixels, so regions and pictureRect() share one unit.
    p.scale(1 / ratio, 1 / ratio);
    const QRegion region = devicepx::toDevice(event->region(), ratio);
    const QRect at = pictureRect();
    // Only the exposed part outside the picture is filled, so a large picture is not painted over
    // twice.
    const QRegion background = region - at;
    for (const QRect& r : background)
        p.fillRect(r, palette().window());
    const QRegion shown = region & at;
    if (shown.isEmpty() || picture_.isNull()) return;
    p.translate(at.topLeft());
    // The control size equals the picture size, so paintStretched copies pixels 1:1 with no
    // stretch.
    paintStretched(p, picture_, picture_.size(), shown.translated(-at.topLeft()));
}

TFullScreen::TFullScreen(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing only hides the dialog; the object is not deleted by the close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    Image1 = new TFullScreenImage;
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1);
    // Filtering all three widgets lets the dialog see clicks and keys that would otherwise reach
    // the scroll area or image first.
    for (QWidget* w :
         {static_cast<QWidget*>(ScrollBox1), ScrollBox1->viewport(), static_cast<QWidget*>(Image1)})
        w->installEventFilter(this);
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void TFullScreen::setPicture(const QImage& picture) {
    Image1->setPicture(picture);
}

void TFullScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activating the window and focusing the scroll area lets keys arrive without a click first.
    activateWindow();
    ScrollBox1->setFocus();
}

bool TFullScreen::typesCharacter(const QKeyEvent& event) {
    // X11 gives Delete the text DEL and Alt+letter the letter; neither types into a text field, so
    // neither counts. Esc, Enter and Backspace type control characters and do count.
    const QString text = event.text();
    // Empty text (arrows, modifiers, function keys) and DEL do not count.
    if (text.isEmpty() || text == QLatin1String("\x7f")) return false;
    return !(event.modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

bool TFullScreen::handleKey(QKeyEvent* event) {
    if (!typesCharacter(*event)) return false;
    FormKeyPress();
    return true;
}

void TFullScreen::keyPressEvent(QKeyEvent* event) {
    // Ignored keys propagate to the parent as usual.
    if (!handleKey(event)) event->ignore();
}

void TFullScreen::mousePressEvent(QMouseEvent*) {
    pressed_ = true;
}

void TFullScreen::mouseReleaseEvent(QMouseEvent*) {
    // A release closes only after a press seen by the viewer, so a release whose press happened
    // elsewhere is ignored.
    if (pressed_) Image1Click();
}

bool TFullScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed_ = true;
        // Presses are consumed so the scroll area never acts on them.
        return true;
    case QEvent::MouseButtonRelease:
        if (pressed_) Image1Click();
        return true;
    default:
        break;
    }
    // Every other event keeps its normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace workspace
