/*
 * Shows a copied picture in a frameless tool window that stays above others. setScale is where the
 * window gets its size: the picture size times the clamped scale, divided by the device pixel
 * ratio. Each wheel notch multiplies the scale by 1.1, and a left drag moves the window by the
 * pointer offset stored at the press. pinActivePicture copies the band part or the whole picture
 * of the active page, centres the window on the pointer within that screen's available area and
 * shows it; WA_DeleteOnClose makes a close delete it.
 */
#include "workspace/PinWindow.h"

#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace workspace {

namespace {
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 8.0;
constexpr double kWheelStep = 1.1;
} // namespace

PinWindow::PinWindow(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , picture_(picture) {
    setObjectName(QStringLiteral("PinWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("고정된 그림"));
    setToolTip(QStringLiteral("끌어서 옮기기, 휠로 확대/축소, Esc 또는 두 번 눌러 닫기"));
    setCursor(Qt::SizeAllCursor);
    // Going through setScale fixes the window size from the picture before it is ever shown.
    setScale(1.0);
}

void PinWindow::setScale(double scale) {
    // For example, 0.05 becomes 0.1 and 10 becomes 8.
    scale_ = std::clamp(scale, kMinScale, kMaxScale);
    // Picture pixels are device pixels; the window's size is logical.
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    // A 1000-pixel-wide picture at scale 1 on a ratio-2 screen gets 500 logical pixels, one
    // picture pixel per device pixel; qMax keeps a tiny picture at 0.1 from reaching zero size.
    const QSize shown(qMax(1, qRound(picture_.width() * scale_ / ratio)),
                      qMax(1, qRound(picture_.height() * scale_ / ratio)));
    setFixedSize(shown);
    update();
}

void PinWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Smoothing only when shrinking; an enlarged picture keeps its pixels as sharp blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
    p.drawImage(rect(), picture_);
    p.setPen(QColor(0, 120, 215));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PinWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        grab_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void PinWindow::mouseMoveEvent(QMouseEvent* event) {
    // buttons() reports the held buttons during a move, unlike button() at a press.
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - grab_);
}

void PinWindow::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void PinWindow::wheelEvent(QWheelEvent* event) {
    // A standard notch is 120 units, so finer deltas give zero steps and are ignored; two notches
    // up multiply the scale by 1.21.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) return;
    setScale(scale_ * std::pow(kWheelStep, steps));
}

void PinWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

PinWindow* pinActivePicture(ImageWorkspace& pages) {
    const ImageView* view = pages.ActivePageImage();
    if (!view || view->picture().isEmpty()) return nullptr;
    const QImage& whole = view->picture().image();
    // Intersecting with the picture's rectangle drops the part of a band that lies outside it.
    const QImage part = view->bandShown() ? whole.copy(view->band() & whole.rect()) : whole.copy();
    if (part.isNull()) return nullptr;
    auto* pin = new PinWindow(part);
    // Near the pointer, inside the screen it is on.
    const QPoint at = QCursor::pos();
    QRect place(at - QPoint(pin->width() / 2, pin->height() / 2), pin->size());
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // qMax keeps the upper bound at or past the lower one, so a window wider than the area
        // sits at its left edge.
        place.moveLeft(qBound(area.left(), place.left(), qMax(area.left(), area.right() - place.width())));
        place.moveTop(qBound(area.top(), place.top(), qMax(area.top(), area.bottom() - place.height())));
    }
    pin->move(place.topLeft());
    pin->show();
    pin->raise();
    // Activating the window gives it keyboard focus, so Esc can close it at once.
    pin->activateWindow();
    return pin;
}

} // namespace workspace
