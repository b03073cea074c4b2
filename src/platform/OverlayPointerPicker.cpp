/*
 * Lets the user pick a screen point by covering the primary screen with a frameless, always-on-top
 * window that paints a still of the screen taken just before. pick() grabs the keyboard and mouse
 * and runs a local event loop until finish() is called by a mouse release, Escape, closing the
 * overlay or cancel(). finish() keeps only the first result. Afterwards the overlay is released
 * and deleted later, and the recorded result is returned.
 */
#include "platform/OverlayPointerPicker.h"

#include "platform/Platform.h"

#include <QBitmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace platform {

class PickOverlay : public QWidget {
public:
    PickOverlay(OverlayPointerPicker& picker, QImage still)
        : QWidget(nullptr,
                  Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
        , picker_(picker)
        , still_(std::move(still)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Capture Object"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The still is in device pixels; the painter scales it onto the logical window.
        painter.drawImage(rect(), still_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::NoButton) return;
        // Qt reports logical coordinates; multiplying by the device pixel ratio gives device
        // pixels, matching the still. At ratio 2, (100, 50) becomes (200, 100).
        const QPoint at = (event->globalPosition() * devicePixelRatio()).toPoint();
        picker_.finish({PickResult::Outcome::Picked, event->button(), at});
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            picker_.finish({PickResult::Outcome::Cancelled, Qt::NoButton, {}});
    }
    void closeEvent(QCloseEvent*) override {
        picker_.finish({PickResult::Outcome::Cancelled, Qt::NoButton, {}});
    }

private:
    OverlayPointerPicker& picker_;
    QImage still_;
};

namespace {

QCursor cursorFrom(const MonoCursor& shape) {
    if (shape.shape.isNull()) return QCursor(Qt::PointingHandCursor);
    // QCursor's bitmaps: 1 (dark) bits of the mask are drawn; dark shape bits are black.
    const QBitmap bits = QBitmap::fromImage(shape.shape.convertToFormat(QImage::Format_Mono));
    const QBitmap mask = QBitmap::fromImage(shape.mask.convertToFormat(QImage::Format_Mono));
    return QCursor(bits, mask, shape.hotspot.x(), shape.hotspot.y());
}

} // namespace

OverlayPointerPicker::~OverlayPointerPicker() {
    delete overlay_;
}

PickResult OverlayPointerPicker::pick(const MonoCursor& cursor) {
    done_ = false;
    result_ = {};
    QImage still = screenGrabber().grabScreen();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a still or a primary screen, a default PickResult is returned and nothing is shown.
    if (still.isNull() || !screen) return {};

    auto* overlay = new PickOverlay(*this, std::move(still));
    overlay_ = overlay;
    overlay->setCursor(cursorFrom(cursor));
    overlay->setGeometry(screen->geometry());
    overlay->show();
    overlay->raise();
    overlay->activateWindow();
    overlay->grabKeyboard();
    overlay->grabMouse();

    QEventLoop loop;
    loop_ = &loop;
    // finish() may already have run while the overlay was being shown; exec() would then wait for
    // a quit that never comes.
    if (!done_) loop.exec();
    loop_ = nullptr;
    // Skipped when the overlay widget is already gone, since the QPointer then reads null.
    if (overlay_) {
        overlay_->releaseMouse();
        overlay_->releaseKeyboard();
        overlay_->hide();
        overlay_->deleteLater();
    }
    // The desktop needs a moment to show what lay under the overlay again.
    QCoreApplication::processEvents();
    return result_;
}

void OverlayPointerPicker::cancel() {
    finish({PickResult::Outcome::Cancelled, Qt::NoButton, {}});
}

void OverlayPointerPicker::finish(const PickResult& result) {
    // Only the first outcome counts; later calls, from any source, change nothing.
    if (done_) return;
    done_ = true;
    result_ = result;
    if (loop_) loop_->quit();
}

} // namespace platform
