#include "capture/TCaptureRectForm.h"

#include "capture/MarchingAnts.h"
#include "platform/ScreenGrabber.h"
#include "workspace/DevicePixels.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace capture {

namespace devicepx = workspace::devicepx;

namespace {

constexpr int kTickMs = 100;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kWhite = 0xffffffff;

} // namespace

TCaptureRectForm::TCaptureRectForm(platform::ScreenGrabber& grabber, QWidget* parent)
    : QDialog(parent)
    , Timer1(new QTimer(this))
    , antPhase_(ants::kStartPhase) {
    // Outside the window manager: nothing may decorate, move or stack anything above the still picture.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("CaptureRectForm"));
    // Every pixel is painted from the screen copy; a background fill first would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::CrossCursor);

    screenCopy_ = grabber.grabScreen().convertToFormat(QImage::Format_RGB32);
    canvas_ = screenCopy_;
    // The copy is in device pixels; the window covers the primary screen with one device pixel per
    // copy pixel, whatever the desktop's scale.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint origin = primary ? primary->geometry().topLeft() : QPoint(0, 0);
    setGeometry(QRect(origin, devicepx::toLogical(screenCopy_.size(), devicePixelRatioF())));

    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TCaptureRectForm::Timer1Timer);
    Timer1->start();
}

std::optional<QImage> TCaptureRectForm::selectArea(platform::ScreenGrabber& grabber) {
    TCaptureRectForm form(grabber);
    // Without a picture of the screen there is nothing to choose from.
    if (form.ScreenCopy().isNull()) return std::nullopt;
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.AreaBitmap();
}

std::optional<QRect> TCaptureRectForm::selectRect(platform::ScreenGrabber& grabber) {
    TCaptureRectForm form(grabber);
    if (form.ScreenCopy().isNull() || form.exec() != QDialog::Accepted || form.AreaBitmap().isNull())
        return std::nullopt;
    const QRect chosen(QPoint(form.StartX, form.StartY), form.AreaBitmap().size());
    return chosen.translated(grabber.screenRect().topLeft());
}

QPoint TCaptureRectForm::devicePoint(QPointF logical) const {
    return devicepx::toDevice(logical, devicePixelRatioF());
}

void TCaptureRectForm::repaintDevice(const QRegion& device) {
    repaint(devicepx::toLogical(device, devicePixelRatioF()));
}

void TCaptureRectForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : devicepx::toDevice(event->region(), ratio))
        painter.drawImage(r, canvas_, r);
}

void TCaptureRectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keyboard can be taken only once the window is on the screen; the window manager cannot
    // give focus to a window it does not manage, and Esc must reach the overlay whatever had the
    // focus before.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        activateWindow();
        grabKeyboard();
    });
}

void TCaptureRectForm::hideEvent(QHideEvent* event) {
    releaseKeyboard();
    QDialog::hideEvent(event);
}

void TCaptureRectForm::keyPressEvent(QKeyEvent* event) {
    // The window manager's close key cannot reach a window outside its control, so the overlay
    // answers Esc and Alt+F4 itself: both leave without confirming.
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (event->key() == Qt::Key_Escape || altF4) reject();
}

void TCaptureRectForm::mousePressEvent(QMouseEvent* event) {
    const QPoint p = devicePoint(event->position());
    FormMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = devicePoint(event->position());
    FormMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = devicePoint(event->position());
    FormMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TCaptureRectForm::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    EraseFrame();
    StartX = EndX = X;
    StartY = EndY = Y;
}

void TCaptureRectForm::FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int X, int Y) {
    if (!(buttons & Qt::LeftButton)) return;
    EraseFrame();
    EndX = X;
    EndY = Y;
    DrawFrame();
}

void TCaptureRectForm::FormMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (button != Qt::LeftButton) return;
    // The rectangle ends at the last reported move, not at the release point, and leaves out its
    // right column and bottom row.
    if (StartX < EndX && StartY < EndY) {
        EraseFrame();
        areaBitmap_ = screenCopy_.copy(StartX, StartY, EndX - StartX, EndY - StartY);
    }
    accept();
}

void TCaptureRectForm::Timer1Timer() {
    antPhase_ = ants::nextPhase(antPhase_);
    // Windows that the window manager maps later would otherwise stand above the still picture.
    if (isVisible()) raise();
    DrawFrame();
}

void TCaptureRectForm::EraseFrame() {
    const QRegion band = ants::eraseBand(start(), end()) & canvas_.rect();
    if (band.isEmpty()) return;
    {
        QPainter painter(&canvas_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : band)
            painter.drawImage(r, screenCopy_, r);
    }
    if (isVisible()) repaintDevice(band);
}

void TCaptureRectForm::DrawFrame() {
    const QVector<ants::AntPixel> pixels = ants::frame(start(), end(), antPhase_);
    if (pixels.isEmpty()) return;
    const QRect bounds = canvas_.rect();
    for (const ants::AntPixel& ant : pixels) {
        if (bounds.contains(ant.pos))
            reinterpret_cast<QRgb*>(canvas_.scanLine(ant.pos.y()))[ant.pos.x()] = ant.red ? kRed : kWhite;
    }
    if (isVisible()) repaintDevice(ants::outline(start(), end()) & bounds);
}

} // namespace capture
