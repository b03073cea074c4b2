/*
 * Draws small tab icons on demand and keeps each one. pageIcon looks the index up in a cache that
 * lives for the whole program; on the first request for an index it paints a transparent 16×16
 * pixmap with drawGlyph and wraps it in an icon, and later calls return the stored icon without
 * drawing again. Any index without its own case, such as 4 or 7, gets a grey monitor from the
 * default branch and is cached like the others.
 */
#include "workspace/PageIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace workspace {

namespace {

// Small 16×16 glyphs drawn once: a monitor for screen grabs, with a mark telling the kind.
QPixmap drawGlyph(int index) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Antialiasing is off so one-pixel lines and rectangles stay crisp on the 16×16 grid.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor frame(40, 70, 140);
    // Draws the screen rectangle at (1,2) filled with the given colour, plus a two-line stand
    // below it; cases 1–3 and 15 paint their mark on top of it afterwards.
    auto monitor = [&](QColor screen) {
        p.setPen(frame);
        p.setBrush(screen);
        p.drawRect(1, 2, 13, 9);
        p.drawLine(6, 12, 9, 12);
        p.drawLine(4, 13, 11, 13);
    };
    switch (index) {
    case 0:
        monitor(QColor(120, 190, 255));
        break;
    case 1:
        monitor(QColor(220, 235, 255));
        p.fillRect(3, 4, 9, 2, QColor(30, 90, 200));
        break;
    case 2:
        monitor(QColor(220, 235, 255));
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(4, 4, 7, 5);
        break;
    case 3:
        monitor(QColor(220, 235, 255));
        p.fillRect(5, 5, 5, 4, QColor(0, 160, 80));
        break;
    case 5:
        p.setPen(frame);
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(3, 1, 10, 13);
        p.fillRect(5, 5, 6, 5, QColor(90, 170, 90));
        break;
    case 12:
    case 13:
        p.setPen(frame);
        // Indexes 12 and 13 share the globe shape and differ only in fill colour.
        p.setBrush(index == 12 ? QColor(140, 200, 255) : QColor(255, 220, 150));
        p.drawEllipse(2, 2, 11, 11);
        p.drawLine(2, 7, 13, 7);
        p.drawLine(7, 2, 7, 13);
        break;
    case 14:
        p.setPen(frame);
        p.setBrush(QColor(255, 240, 120));
        p.drawRect(1, 4, 14, 8);
        p.drawText(QRect(1, 4, 14, 8), Qt::AlignCenter, QStringLiteral("F"));
        break;
    case 15:
        monitor(QColor(220, 235, 255));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(3, 3, 12, 10);
        p.drawLine(3, 10, 12, 3);
        break;
    default:
        monitor(QColor(200, 200, 200));
        break;
    }
    return pm;
}

} // namespace

QIcon pageIcon(int index) {
    // Grows by one entry for each distinct index ever asked for.
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end()) it = cache.insert(index, QIcon(drawGlyph(index)));
    return *it;
}

} // namespace workspace
