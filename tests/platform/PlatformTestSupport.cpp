/*
 * Helpers for tests that read the real screen. They provide a pattern whose neighbouring pixels
 * all differ, a check that a captured image shows that pattern at an offset, probe windows that
 * paint the pattern or a colour, an event-loop wait and a colour counter. All comparisons use only
 * the low 24 bits, so alpha is ignored.
 */
#include "PlatformTestSupport.h"

#include <QPainter>
#include <QTest>

QRgb patternPixel(int x, int y) {
    // For (1, 0) this gives (7, 0, 1). The (x >> 8)·31 term makes green differ between x and x +
    // 256, where red and blue would repeat.
    return qRgb((x * 7 + y) & 0xff, (y * 5 + (x >> 8) * 31) & 0xff, (x ^ (y * 3)) & 0xff);
}

QImage patternImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 holds one QRgb per pixel, so a scan line can be written as a QRgb array.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = patternPixel(x, y);
    }
    return image;
}

bool showsPattern(const QImage& image, QPoint offset) {
    if (image.isNull()) return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != (patternPixel(x + offset.x(), y + offset.y()) & 0xffffff))
                return false;
        }
    }
    return true;
}

ProbeWindow::ProbeWindow(const QRect& geometry, QColor colour)
    : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , pattern_(patternImage(geometry.size()))
    , colour_(colour) {
    // The window paints every pixel itself, so no background is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(geometry);
}

void ProbeWindow::setColour(QColor colour) {
    colour_ = colour;
    update();
}

void ProbeWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An invalid colour, which is the default, selects the pattern.
    if (colour_.isValid())
        painter.fillRect(rect(), colour_);
    else
        painter.drawImage(0, 0, pattern_);
}

ColourWindow::ColourWindow(QColor colour)
    : colour_(colour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colour_);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

int countColour(const QImage& image, const QRect& rect, QColor colour) {
    // The rect is clipped to the image, so any part outside it is skipped.
    const QRect area = rect & image.rect();
    const QRgb wanted = colour.rgb() & 0xffffff;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == wanted;
    }
    return count;
}
