#pragma once

#include <QList>

class QWidget;

// Hiding and showing this program's own top-level widgets, shared by every window system.
namespace platform::appwindows {

// Top-level widgets that are on the screen now, the active one first.
QList<QWidget*> shownTopLevels();

// Hides `windows`, remembering on each the state (normal, maximized, ...) it had.
void hide(const QList<QWidget*>& windows);

// Shows again those of `windows` that still exist, each in the state remembered by hide();
// the first is raised and activated.
void restore(const QList<QWidget*>& windows);

// Keeps the event loop running for `ms` milliseconds without taking user input.
void processEventsFor(int ms);

} // namespace platform::appwindows
