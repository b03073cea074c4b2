#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// The web engine shares its graphics contexts with the application; that must be said before the
// application object exists, so it is said while the test program loads.
inline const bool kWebEngineAttributes = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The colour of band `i` of a band page: every band differs from its neighbours and from white.
inline QColor bandColour(int i) {
    return QColor((i * 37 + 11) % 200, (i * 91 + 53) % 256, (i * 53 + 101) % 256);
}

// A page `width` wide of coloured bands, each 1000 px tall, `height` px in all, with no margins.
inline QString bandPage(int width, int height) {
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                                  "html,body{margin:0;padding:0;background:#fff}div{width:%1px}"
                                  "</style></head><body>")
                       .arg(width);
    for (int top = 0, i = 0; top < height; top += 1000, ++i)
        html += QStringLiteral("<div style=\"height:%1px;background:%2\"></div>")
                    .arg(std::min(1000, height - top))
                    .arg(bandColour(i).name());
    return html + QStringLiteral("</body></html>");
}

inline bool writeText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// Every row of `picture` shows the band it belongs to, at three places across the bands; the page
// right of the bands (the body is as wide as the view it was laid out in) and the rows below the page
// (the picture is 4 rows taller) show the page's white.
inline ::testing::AssertionResult bandsInPlace(const QImage& picture, int width, int height) {
    if (picture.height() != height + 4 || picture.width() < width)
        return ::testing::AssertionFailure() << "picture " << picture.width() << "x" << picture.height()
                                             << ", expected at least " << width << "x" << height + 4;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb want = y < height ? bandColour(y / 1000).rgb() : qRgb(255, 255, 255);
        for (int x : {0, width / 2, width - 1})
            if ((picture.pixel(x, y) & 0xffffff) != (want & 0xffffff))
                return ::testing::AssertionFailure()
                       << "row " << y << " at x " << x << " is "
                       << QColor(picture.pixel(x, y)).name().toStdString() << ", band " << y / 1000 << " is "
                       << QColor(want).name().toStdString();
        if (picture.width() > width && (picture.pixel(picture.width() - 1, y) & 0xffffff) != 0xffffff)
            return ::testing::AssertionFailure() << "row " << y << " is not white right of the bands";
    }
    return ::testing::AssertionSuccess();
}
