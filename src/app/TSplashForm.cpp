/*
 * Shows a fixed 818×481 frameless splash window, centred on the primary screen and kept on top,
 * and starts a single-shot timer when it is constructed. The timer's timeout stops the timer, and
 * closeEvent accepts a close only once the timer is no longer active. waitUntilClosable keeps
 * calling close() and processing events until one close is accepted.
 */
#include "app/TSplashForm.h"

#include "app/AppIcon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace app {

TSplashForm::TSplashForm(int interval, QWidget* parent)
    : QWidget(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral(" 즐겨찾기를 불러오고 있습니다 ..."));
    setFixedSize(818, 481);
    // rect().center() of the 818×481 rectangle is (408,240), so the window's top-left lands that
    // far up and left of the screen's centre; with no primary screen the window keeps its default
    // place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(interval);
    connect(&Timer1, &QTimer::timeout, this, &TSplashForm::Timer1Timer);
    Timer1.start();
}

void TSplashForm::waitUntilClosable() {
    // Waiting for more events lets the timer's timeout be delivered; without it the loop would
    // spin and could never see the timer stop.
    while (!close())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TSplashForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(179, 209, 255));
    // For 818×481 this spans (6,6) to (810,473), leaving a light border of 6 pixels on the top and
    // left and 7 on the bottom and right.
    const QRect inner = rect().adjusted(6, 6, -7, -7);
    QLinearGradient sky(inner.topLeft(), inner.bottomRight());
    sky.setColorAt(0, QColor(250, 252, 255));
    sky.setColorAt(0.55, QColor(190, 220, 255));
    sky.setColorAt(1, QColor(70, 120, 210));
    p.fillRect(inner, sky);
    p.setPen(QPen(QColor(40, 70, 140), 1));
    p.drawRect(inner);

    // The program's mark.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 256-pixel icon is scaled down into a 200×200 square, and the smooth-transform hint set
    // just above filters that scaling.
    p.drawPixmap(QRect(80, 60, 200, 200), appIconPixmap(256));
    p.setPen(QPen(QColor(30, 60, 130), 6));
    QFont title(QStringLiteral("맑은 고딕"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(320, 110, 460, 100), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pixora"));

    QFont label(QStringLiteral("맑은 고딕"));
    label.setPixelSize(18);
    p.setFont(label);
    p.setPen(Qt::white);
    // Inset 16 pixels from the inner panel's right edge and 12 from its bottom.
    p.drawText(inner.adjusted(0, 0, -16, -12), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("Pixora 화면캡쳐 Ver6.07"));
}

} // namespace app
