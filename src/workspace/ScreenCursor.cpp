/*
 * Keeps at most one override cursor of its own on Qt's stack: the first non-arrow shape pushes
 * one, later shapes replace it in place, and the arrow or a reset pops it once.
 */
#include "workspace/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace workspace {

namespace {
bool overriding = false;
Qt::CursorShape current = Qt::ArrowCursor;
} // namespace

void setScreenCursor(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        resetScreenCursor();
        return;
    }
    if (overriding)
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
    overriding = true;
    current = shape;
}

void resetScreenCursor() {
    if (overriding) QGuiApplication::restoreOverrideCursor();
    overriding = false;
    current = Qt::ArrowCursor;
}

Qt::CursorShape screenCursor() {
    return current;
}

} // namespace workspace
