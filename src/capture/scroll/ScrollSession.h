#pragma once

#include "capture/scroll/ScrollStitcher.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class ScreenGrabber;
class ScrollInput;
} // namespace platform

namespace capture::scroll {

// One scrolling capture of an area of the screen: automatic (wheel steps sent into the area) or manual
// (the user scrolls; every settled new position is taken). Runs to its end on the calling thread; the
// progress callback is where a window program keeps its windows painted.
class ScrollSession {
public:
    enum class Mode { Automatic, Manual };

    struct Options {
        Mode mode = Mode::Automatic;
        int heightLimit = 30000;
        // Where the pointer waits while grabs are taken (outside the area); nothing: a point beside
        // the area chosen here.
        std::optional<QPoint> pointerRest;
        // A grab counts as settled when it stayed the same this long.
        int quietMs = 40;
        // Longest wait for a repaint after a wheel step; no change by then is the end of the content.
        int repaintTimeoutMs = 700;
        // Longest wait for the area to stop changing after a step.
        int settleTimeoutMs = 3000;
        // Time before scrolling in which parts that change by themselves (a caret, a clock) are found.
        int calibrationMs = 600;
    };

    enum class End {
        Finished,      // the content stopped moving
        Stopped,       // Esc, a click, or the caller stopped it
        HeightLimit,   // the picture reached the height limit
        NoExactOffset, // the content moved to no exactly matching place: the picture up to there
        Ambiguous,     // the content repeats itself: the picture up to there
        NeverSettled,  // the area never stopped changing
        Failed,        // no grab, no input, an area that changed its size
    };

    struct Result {
        End end = End::Failed;
        QImage picture;
        int steps = 0;
        QString message; // for the user when the end is not a plain finish
    };

    // Called after every step with the picture's height so far; answering false stops the capture.
    using Progress = std::function<bool(int height)>;

    ScrollSession(platform::ScreenGrabber& grabber, platform::ScrollInput& input);

    Result run(const QRect& area, const Options& options, const Progress& progress = {});

    // The user's words for an end (empty for a plain finish).
    static QString messageFor(End end);

private:
    enum class Wait { Settled, Unchanged, Stopped, Timeout, Failed };
    // Grabs until the area differs from `previous` (unless null) and then stays the same for quietMs.
    Wait settle(const QImage& previous, QImage& out, bool clicksStop);
    bool stopRequested(bool clicksStop);
    Result runAutomatic(const Progress& progress);
    Result runManual(const Progress& progress);
    Result finish(End end, int steps);
    void calibrate();
    void restPointer();

    platform::ScreenGrabber& grabber_;
    platform::ScrollInput& input_;
    QRect area_;
    Options options_;
    ScrollStitcher stitcher_;
    QPoint rest_;
    bool stopped_ = false;
};

} // namespace capture::scroll
