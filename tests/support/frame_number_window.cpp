// A window of another program for recording tests: shows, as bars, the number of frame intervals
// passed since it started at the given rate, so every frame of a recording at that rate shows the next
// number. Asks to be the active window and prints "ready" once it is on the screen.
// Usage: frame_number_window X Y W H FPS
#include "FrameNumber.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class FrameNumberWindow : public QWidget {
public:
    explicit FrameNumberWindow(int fps)
        : fps_(fps) {
        clock_.start();
        tick_.setTimerType(Qt::PreciseTimer);
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (number() != shown_) repaint();
        });
        tick_.start(2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        shown_ = number();
        QPainter painter(this);
        paintFrameNumber(painter, size(), shown_);
        if (!announced_) {
            announced_ = true;
            QTimer::singleShot(300, [this] {
                activateWindow();
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
    }

private:
    int number() const { return int(clock_.nsecsElapsed() * fps_ / 1000000000LL); }

    int fps_;
    QElapsedTimer clock_;
    QTimer tick_;
    int shown_ = -1;
    bool announced_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 6) return 2;
    FrameNumberWindow w(atoi(argv[5]));
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("frame numbers"));
    w.setGeometry(atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    w.show();
    return app.exec();
}
