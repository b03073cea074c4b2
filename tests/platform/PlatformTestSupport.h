#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// These tests read the real screen: they need the xcb platform (a display, ideally a private Xvfb
// with openbox). Elsewhere they are skipped.
#define REQUIRE_X11()                                                                                        \
    do {                                                                                                     \
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display"; \
    } while (0)

// A pixel pattern in which neighbouring pixels differ in every channel, so any shift, mirror or
// channel swap shows.
QRgb patternPixel(int x, int y);
QImage patternImage(QSize size);

// True when `image` holds the pattern, with `offset` being the pattern position of its top left pixel.
bool showsPattern(const QImage& image, QPoint offset = {});

// A borderless window outside the window manager's control, placed exactly where asked, that
// shows the pattern (or a plain colour).
class ProbeWindow : public QWidget {
public:
    explicit ProbeWindow(const QRect& geometry, QColor colour = QColor());
    void setColour(QColor colour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage pattern_;
    QColor colour_;
};

// A normal window managed by the window manager, filled with one colour.
class ColourWindow : public QWidget {
public:
    explicit ColourWindow(QColor colour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Number of pixels of `image` inside `rect` (image coordinates) that have exactly `colour`.
int countColour(const QImage& image, const QRect& rect, QColor colour);
