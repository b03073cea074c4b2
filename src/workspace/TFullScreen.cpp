#include "workspace/TFullScreen.h"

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
    setMinimumSize(picture_.size());
    updateGeometry();
    update();
}

QRect TFullScreenImage::pictureRect() const {
    const QSize s = picture_.size();
    return QRect(QPoint(qMax(0, (width() - s.width()) / 2), qMax(0, (height() - s.height()) / 2)), s);
}

void TFullScreenImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect at = pictureRect();
    const QRegion background = event->region() - at;
    for (const QRect& r : background)
        p.fillRect(r, palette().window());
    const QRegion shown = event->region() & at;
    if (shown.isEmpty() || picture_.isNull()) return;
    p.translate(at.topLeft());
    paintStretched(p, picture_, picture_.size(), shown.translated(-at.topLeft()));
}

TFullScreen::TFullScreen(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
    activateWindow();
    ScrollBox1->setFocus();
}

bool TFullScreen::handleKey(QKeyEvent* event) {
    // Keys that type a character close the view (Esc, Enter and Backspace type control characters).
    if (event->text().isEmpty()) return false;
    FormKeyPress();
    return true;
}

void TFullScreen::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) event->ignore();
}

void TFullScreen::mousePressEvent(QMouseEvent*) {
    pressed_ = true;
}

void TFullScreen::mouseReleaseEvent(QMouseEvent*) {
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
        return true;
    case QEvent::MouseButtonRelease:
        if (pressed_) Image1Click();
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace workspace
