#pragma once

// Keys and pointer through the X server (xdotool, XTest), as a user's arrive. Each call returns when
// xdotool has handed its events to the server; the program sees them once its event loop runs, so
// callers wait for what the events must cause (waitFor) rather than for a fixed time.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace xinput {

inline bool available() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

inline void run(const QStringList& args) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
}

inline void moveTo(const QWidget* w, QPoint at) {
    const QPoint global = w->mapToGlobal(at);
    run({"mousemove", QString::number(global.x()), QString::number(global.y())});
}

inline void click(const QWidget* w, QPoint at) {
    moveTo(w, at);
    run({"click", "1"});
}

inline void click(const QWidget* w) {
    click(w, w->rect().center());
}

// A left-button drag in `w`'s coordinates, through a point on the way.
inline void drag(const QWidget* w, QPoint from, QPoint to) {
    moveTo(w, from);
    run({"mousedown", "1"});
    moveTo(w, (from + to) / 2);
    moveTo(w, to);
    run({"mouseup", "1"});
}

inline void key(const QString& keys) {
    run({"key", "--clearmodifiers", keys});
}

// Runs the event loop until `done` holds or the deadline passes.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
}

// Lets everything already queued (input included) be handled: a round trip to the X server, then the
// events it brought.
inline void drain() {
    QProcess roundTrip;
    roundTrip.start(QStringLiteral("xdotool"), {"getmouselocation"});
    roundTrip.waitForFinished();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace xinput
