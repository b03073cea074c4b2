#include "platform/AppWindows.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace platform::appwindows {

namespace {

// Stored on the widget itself, so restore() needs no bookkeeping of its own and copes with lists
// that outlive some of their widgets.
constexpr const char* kStateProperty = "_pixora_stateBeforeHide";

} // namespace

QList<QWidget*> shownTopLevels() {
    QList<QWidget*> result;
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Widgets rendered off the screen (a web page being captured, say) must keep running.
        if (!w->isVisible() || w->testAttribute(Qt::WA_DontShowOnScreen) || w->windowType() == Qt::Desktop)
            continue;
        if (w == active)
            result.prepend(w);
        else
            result.append(w);
    }
    return result;
}

void hide(const QList<QWidget*>& windows) {
    for (QWidget* w : windows) {
        w->setProperty(kStateProperty, int(w->windowState()));
        w->hide();
    }
}

void restore(const QList<QWidget*>& windows) {
    const QList<QWidget*> alive = QApplication::topLevelWidgets();
    QWidget* first = nullptr;
    for (QWidget* w : windows) {
        if (!alive.contains(w)) continue;
        const QVariant stored = w->property(kStateProperty);
        const Qt::WindowStates state = stored.isValid() ? Qt::WindowStates(stored.toInt()) : w->windowState();
        w->setProperty(kStateProperty, QVariant());
        if (state & Qt::WindowMinimized)
            w->showMinimized();
        else if (state & Qt::WindowFullScreen)
            w->showFullScreen();
        else if (state & Qt::WindowMaximized)
            w->showMaximized();
        else
            w->showNormal();
        if (!first) first = w;
    }
    if (first && !(first->windowState() & Qt::WindowMinimized)) {
        first->raise();
        first->activateWindow();
    }
}

void processEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform::appwindows
