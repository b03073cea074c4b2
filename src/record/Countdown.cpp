/*
 * Shows a countdown label centred on the recording area and runs a local event loop until the
 * count ends or Esc quits it. The label reaches that loop through its loop pointer. Afterwards the
 * label is hidden and events are pumped briefly before returning.
 */
#include "record/Countdown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace record {

namespace {

class CountdownLabel : public QLabel {
public:
    CountdownLabel()
        : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                              Qt::X11BypassWindowManagerHint) {
        setObjectName(QStringLiteral("RecordCountdown"));
        setAlignment(Qt::AlignCenter);
        setStyleSheet(
            QStringLiteral("background: rgb(40, 40, 40); color: white; font-size: 48px; font-weight: bold;"));
        resize(110, 110);
    }
    bool cancelled = false;
    QEventLoop* loop = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            cancelled = true;
            if (loop) loop->quit();
        }
    }
};

} // namespace

bool runCountdown(const QRect& area) {
    CountdownLabel label;
    const qreal ratio = label.devicePixelRatioF();
    // area is in device pixels; dividing by the ratio gives Qt's logical coordinates, in which the
    // label's own size is measured.
    label.move((area.center() / ratio) - QPoint(label.width() / 2, label.height() / 2));
    QEventLoop loop;
    label.loop = &loop;
    int left = 3;
    label.setText(QString::number(left));
    label.show();
    label.activateWindow();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // Starting from 3, the first tick shows 2, the second shows 1, and the third reaches 0 and
        // quits, about three seconds in all.
        if (--left == 0) {
            loop.quit();
            return;
        }
        label.setText(QString::number(left));
    });
    tick.start(1000);
    loop.exec();
    label.hide();
    // The screen beneath repaints before the first frame is taken.
    QElapsedTimer clock;
    clock.start();
    // Events are processed for 150 ms so the hide takes effect and the area beneath can repaint.
    while (clock.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !label.cancelled;
}

} // namespace record
