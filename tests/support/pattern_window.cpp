// A window of another program for capture tests: shows a known pixel pattern, frameless, at a given
// place, and prints "ready" once it is on the screen. Usage: pattern_window X Y W H [title]
#include "PatternImage.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

class PatternWindow : public QWidget {
public:
    explicit PatternWindow(QSize size)
        : pattern_(patternImage(size)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, pattern_);
        if (!announced_) {
            announced_ = true;
            QTimer::singleShot(100, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
    }

private:
    QImage pattern_;
    bool announced_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 5) return 2;
    const QRect place(atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    PatternWindow w(place.size());
    w.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    w.setWindowTitle(argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("pattern"));
    w.setGeometry(place);
    w.show();
    return app.exec();
}
