// A desktop-like picture for whole-process capture benchmarks: a gradient background, windows with
// title bars and lines of text, flat panels and a photo-like area. Covers the whole screen and
// prints "ready" once shown. Usage: desktop_scene
#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>

namespace {

// Draws the whole scene into an RGB32 image of `size`. The fixed seed 1234 makes the grain and the
// numbers in the text lines the same on every run at the same size.
QImage scene(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(40, 70, 120));
    sky.setColorAt(1, QColor(150, 90, 60));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(1234);
    // A photo-like area: smooth waves plus a little grain.
    const QRect photo(size.width() / 2, size.height() / 8, size.width() * 2 / 5, size.height() / 2);
    for (int y = photo.top(); y <= photo.bottom(); ++y) {
        // The photo pixels are written directly, one scan line at a time, rather than through the
        // painter.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = photo.left(); x <= photo.right(); ++x) {
            // v lies in -2..2, so red spans 0..240, green 10..210 and blue -50..230 before grain.
            // qBound clamps each channel into 0..255.
            const double v = std::sin(x * 0.013) * std::cos(y * 0.021) + std::sin((x + y) * 0.004);
            const int grain = int(random.bounded(12));
            line[x] =
                qRgb(qBound(0, int(120 + 60 * v) + grain, 255), qBound(0, int(110 + 50 * v) + grain, 255),
                     qBound(0, int(90 + 70 * v) + grain, 255));
        }
    }
    // Windows with text.
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int w = 0; w < 4; ++w) {
        // Four overlapping frames, each two fifths wide and half tall, each shifted right by a
        // ninth of the width and down by a tenth of the height.
        const QRect frame(30 + w * size.width() / 9, 40 + w * size.height() / 10, size.width() * 2 / 5,
                          size.height() / 2);
        p.fillRect(frame, QColor(245, 245, 245));
        // Moving the bottom up by height-24 leaves a 24-pixel title strip at the frame's top.
        p.fillRect(frame.adjusted(0, 0, 0, -frame.height() + 24), QColor(60, 100, 170));
        p.setPen(Qt::white);
        p.drawText(frame.adjusted(8, 4, 0, 0), QStringLiteral("문서 %1 - 편집기").arg(w + 1));
        p.setPen(QColor(30, 30, 30));
        // Baselines are 16 pixels apart from top+44, and lines continue while 30+line*16 stays
        // below the frame height minus 8.
        for (int line = 0; 30 + line * 16 < frame.height() - 8; ++line)
            p.drawText(
                frame.left() + 8, frame.top() + 44 + line * 16,
                QStringLiteral("%1: 화면 캡쳐 the quick brown fox jumps over the lazy dog 0123456789 %2")
                    .arg(line)
                    .arg(random.bounded(100000)));
    }
    // A task bar.
    p.fillRect(QRect(0, size.height() - 36, size.width(), 36), QColor(32, 32, 36));
    return image;
}

// A full-screen widget that paints a cached scene and announces itself once on stdout.
class Scene : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        // The scene is rebuilt only when the widget's size changes; otherwise the cached image is
        // drawn.
        if (picture_.size() != size()) picture_ = scene(size());
        QPainter(this).drawImage(0, 0, picture_);
        // "ready" is printed only once, 200 ms after the first paint. stdout is flushed so a
        // reader on a pipe sees it at once.
        if (!announced_) {
            announced_ = true;
            QTimer::singleShot(200, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
    }

private:
    QImage picture_;
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Scene w;
    // Frameless, kept on top and sized to the primary screen's geometry.
    w.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w.setGeometry(QGuiApplication::primaryScreen()->geometry());
    w.show();
    return QApplication::exec();
}
