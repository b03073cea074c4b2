/*
 * Starts the pattern window program at the given place and title, waits up to ten seconds for it
 * to print "ready", and kills it when the object is destroyed. ready() tells whether that line
 * arrived.
 */
#include "PatternProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#ifndef PIXORA_PATTERN_WINDOW
#error "PIXORA_PATTERN_WINDOW must name the pattern window program"
#endif

PatternProcess::PatternProcess(const QRect& place, const QString& title)
    : place_(place) {
    process_.start(QStringLiteral(PIXORA_PATTERN_WINDOW),
                   {QString::number(place.x()), QString::number(place.y()), QString::number(place.width()),
                    QString::number(place.height()), title});
    QElapsedTimer clock;
    clock.start();
    // Waits in 50 ms steps. ready_ stays false if the program exits or ten seconds pass without
    // "ready".
    while (clock.elapsed() < 10000 && process_.state() != QProcess::NotRunning) {
        if (process_.waitForReadyRead(50) && process_.readAllStandardOutput().contains("ready")) {
            ready_ = true;
            break;
        }
        // Each step also runs this process's pending Qt events.
        QCoreApplication::processEvents();
    }
}

// Kills rather than asks the program to close, then waits up to 3 s for it to end.
PatternProcess::~PatternProcess() {
    process_.kill();
    process_.waitForFinished(3000);
}
