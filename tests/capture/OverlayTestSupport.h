#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

// Helpers of the tests that drive the overlays with real input through the X server.

inline bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Synthetic input through the X server (XTest), as a user's would arrive. Blocks until xdotool ends;
// the events wait in the server until the program reads them.
inline void xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Runs a shell line in the background, independent of this program's event loop (which may be
// blocked in a capture's wait meanwhile).
class Background {
public:
    explicit Background(const QString& script) {
        process_.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        process_.waitForStarted();
    }
    ~Background() {
        if (!process_.waitForFinished(5000)) process_.kill();
    }

private:
    QProcess process_;
};

// Calls `act` from the event loop once a top-level widget of type T is visible and on the screen, or
// gives up after `timeoutMs`. Meant to be called just before a modal loop starts.
template <typename T> void whenShown(std::function<void(T*)> act, int timeoutMs = 10000) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* t = qobject_cast<T*>(w);
            if (t && t->isVisible() &&
                (t->testAttribute(Qt::WA_DontShowOnScreen) ||
                 (t->windowHandle() && t->windowHandle()->isExposed())))
                found = t;
        }
        if (!found && clock->elapsed() < timeoutMs) return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found) act(found);
    });
    timer->start();
}

// Keeps the event loop running for `ms` milliseconds.
inline void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
