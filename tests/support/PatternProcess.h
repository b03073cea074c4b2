#pragma once

#include <QProcess>
#include <QRect>

// Runs the pattern window in a process of its own for the lifetime of the object.
class PatternProcess {
public:
    explicit PatternProcess(const QRect& place, const QString& title = QStringLiteral("pattern"));
    ~PatternProcess();
    bool ready() const { return ready_; }
    const QRect& place() const { return place_; }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
    QRect place_;
    bool ready_ = false;
};
