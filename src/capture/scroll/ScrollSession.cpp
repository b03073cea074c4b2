/*
 * Drives one scroll capture. run checks the area and the input, picks a rest point for the
 * pointer, and calibrates a column mask over parts that change by themselves. It then waits for a
 * first settled grab, starts the ScrollStitcher with it, and loops in automatic or manual mode.
 * Each turn waits in settle for the area to change and go quiet, feeds the grab to the stitcher,
 * and maps the stitcher's step to an End. The area, options, stitcher, rest point and stop flag
 * are members that run resets, and finish packages the stitched picture with the message for its
 * end.
 */
#include "capture/scroll/ScrollSession.h"

#include "platform/ScreenGrabber.h"
#include "platform/ScrollInput.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace capture::scroll {

namespace {

// Interval between grabs while waiting; with the default quietMs of 40, a quiet spell spans
// several polls.
constexpr int kPollMs = 6;

void sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

// A point beside the area (right, left, below, above) on the screen, so hover effects and the pointer
// stay out of the grabs.
QPoint restPointFor(const QRect& area, const QRect& screen) {
    // Points 24 pixels out from the middle of each side, tried right, left, below, above; the
    // first on the screen wins, otherwise the screen's bottom-right corner.
    const QPoint candidates[] = {
        {area.right() + 24, area.center().y()},
        {area.left() - 24, area.center().y()},
        {area.center().x(), area.bottom() + 24},
        {area.center().x(), area.top() - 24},
    };
    for (const QPoint& p : candidates)
        if (screen.contains(p)) return p;
    return screen.bottomRight();
}

} // namespace

ScrollSession::ScrollSession(platform::ScreenGrabber& grabber, platform::ScrollInput& input)
    : grabber_(grabber)
    , input_(input) {}

QString ScrollSession::messageFor(End end) {
    switch (end) {
    // Finished and Stopped give empty text, so callers show no message for them.
    case End::Finished:
    case End::Stopped:
        return {};
    case End::HeightLimit:
        return QStringLiteral("높이 제한에 닿아 여기까지 캡쳐했습니다.");
    case End::NoExactOffset:
        return QStringLiteral("앗! 내용이 정확히 이어지는 자리를 찾지 못해 여기까지만 캡쳐했습니다.");
    case End::Ambiguous:
        return QStringLiteral("앗! 같은 내용이 되풀이되어 이어지는 자리를 하나로 정할 수 없어 여기까지만 "
                              "캡쳐했습니다.");
    case End::NeverSettled:
        return QStringLiteral("앗! 화면이 멈추지 않고 계속 바뀌어 여기까지만 캡쳐했습니다.");
    case End::Failed:
        return QStringLiteral("앗! 스크롤캡쳐를 할 수 없습니다.");
    }
    return {};
}

ScrollSession::Result ScrollSession::run(const QRect& area, const Options& options,
                                         const Progress& progress) {
    area_ = area;
    options_ = options;
    stitcher_ = ScrollStitcher(options.heightLimit);
    stopped_ = false;
    // Areas under 8 pixels either way are refused before any grab or input.
    if (area.width() < 8 || area.height() < 8) {
        Result r;
        r.message = QStringLiteral("앗! 스크롤할 영역이 너무 작습니다.");
        return r;
    }
    // Only automatic mode sends wheel steps, so only it needs input; an empty reason falls back to
    // the generic failure text.
    if (options.mode == Mode::Automatic && !input_.available()) {
        Result r;
        r.message = input_.whyUnavailable();
        if (r.message.isEmpty()) r.message = messageFor(End::Failed);
        return r;
    }
    rest_ = options.pointerRest.value_or(restPointFor(area, grabber_.screenRect()));
    // The pointer is moved out before calibration so that a hover effect under it is not learned
    // as a changing part.
    if (options.mode == Mode::Automatic) restPointer();
    calibrate();
    QImage first;
    // With a null previous, settle counts the area as changed from the start, so it returns
    // Settled once the area has been quiet for quietMs. Clicks stop the wait only in automatic
    // mode.
    const Wait w = settle(QImage(), first, options.mode == Mode::Automatic);
    if (w == Wait::Stopped) return finish(End::Stopped, 0);
    if (w != Wait::Settled) {
        Result r;
        r.end = w == Wait::Timeout ? End::NeverSettled : End::Failed;
        // The grabber's own failure text is preferred over the generic message for the end.
        r.message = grabber_.failureText().isEmpty() ? messageFor(r.end) : grabber_.failureText();
        return r;
    }
    stitcher_.start(first);
    // Stopping here still returns the first grab as the picture, with zero steps.
    if (progress && !progress(stitcher_.height())) return finish(End::Stopped, 0);
    return options.mode == Mode::Automatic ? runAutomatic(progress) : runManual(progress);
}

void ScrollSession::restPointer() {
    input_.movePointer(rest_);
}

bool ScrollSession::stopRequested(bool clicksStop) {
    // stopped_ stays set for the rest of run, so a stop seen in one wait is still seen by every
    // later check.
    if (input_.stopRequested(clicksStop)) stopped_ = true;
    return stopped_;
}

void ScrollSession::calibrate() {
    // A zero or negative calibrationMs skips calibration and masks nothing.
    if (options_.calibrationMs <= 0) return;
    QElapsedTimer clock;
    clock.start();
    const QImage first = grabber_.grab(area_);
    if (first.isNull()) return;
    // Every 40 ms a grab is compared with the first grab, not the one before, so each pass masks
    // the columns that differ from the starting picture.
    while (clock.elapsed() < options_.calibrationMs) {
        sleepMs(40);
        const QImage next = grabber_.grab(area_);
        // A change over much of the area is a repaint still going on, not a part that changes alone.
        if (!next.isNull() && next != first) stitcher_.maskChangesBetween(first, next);
    }
}

// changed records whether the area has differed from previous. Settled needs changed plus quietMs
// without a new change; Unchanged comes when nothing changed within repaintTimeoutMs; Timeout
// comes at settleTimeoutMs in any case. With the defaults, a step that repaints at 100 ms and then
// holds still settles about 40 ms later, and one that never repaints gives Unchanged at 700 ms.
ScrollSession::Wait ScrollSession::settle(const QImage& previous, QImage& out, bool clicksStop) {
    QElapsedTimer clock, quiet;
    clock.start();
    quiet.start();
    QImage last = grabber_.grab(area_);
    if (last.isNull()) return Wait::Failed;
    bool changed = previous.isNull() || !stitcher_.sameOutsideMask(previous, last);
    for (;;) {
        if (stopRequested(clicksStop)) return Wait::Stopped;
        if (!changed && clock.elapsed() >= options_.repaintTimeoutMs) {
            out = last;
            return Wait::Unchanged;
        }
        if (clock.elapsed() >= options_.settleTimeoutMs) {
            out = last;
            return Wait::Timeout;
        }
        sleepMs(kPollMs);
        QImage next = grabber_.grab(area_);
        if (next.isNull()) return Wait::Failed;
        // Each grab is compared with the latest one, not with previous, so quiet measures the time
        // since the most recent change.
        if (!stitcher_.sameOutsideMask(next, last)) {
            last = std::move(next);
            quiet.restart();
            // Once changed is true it stays true, even if the area returns to previous; that grab
            // then settles and the stitcher reports NoMovement for it.
            if (!changed) changed = !stitcher_.sameOutsideMask(previous, last);
        } else if (changed && quiet.elapsed() >= options_.quietMs) {
            out = last;
            return Wait::Settled;
        }
    }
}

// The picture is whatever the stitcher holds, so every end after start, failures included, returns
// the rows stitched so far.
ScrollSession::Result ScrollSession::finish(End end, int steps) {
    Result r;
    r.end = end;
    r.picture = stitcher_.picture();
    r.steps = steps;
    r.message = messageFor(end);
    return r;
}

ScrollSession::Result ScrollSession::runAutomatic(const Progress& progress) {
    // At this point the picture holds only the first grab, so its top area-sized block is that
    // grab.
    QImage previous = stitcher_.picture().copy(0, 0, area_.width(), area_.height());
    int steps = 0;
    // Starts with one wheel step and grows once the rows moved per step are known.
    int clicks = 1;
    double rowsPerClick = 0;
    const QPoint inside = area_.center();
    for (;;) {
        if (stopRequested(true)) return finish(End::Stopped, steps);
        // The pointer enters the area only for the wheel and goes straight back out, so grabs show
        // neither it nor a hover effect.
        input_.movePointer(inside);
        input_.wheel(clicks);
        restPointer();
        QImage grab;
        switch (settle(previous, grab, true)) {
        case Wait::Stopped:
            return finish(End::Stopped, steps);
        case Wait::Unchanged:
            return finish(End::Finished, steps);
        case Wait::Timeout:
            return finish(End::NeverSettled, steps);
        case Wait::Failed:
            return finish(End::Failed, steps);
        case Wait::Settled:
            break;
        }
        const auto r = stitcher_.add(grab);
        switch (r.step) {
        case ScrollStitcher::Step::Added: {
            ++steps;
            previous = grab;
            // Keeps the largest rows-per-step seen so far, rounded up, so the step count is sized
            // for the fastest scrolling.
            rowsPerClick = std::max(rowsPerClick, std::ceil(std::abs(r.offset) / double(clicks)));
            // Several steps at once while each stays well inside the band: the step that scrolls most
            // per wheel step still leaves an overlap to match on.
            const int band = area_.height() - stitcher_.fixedTop() - stitcher_.fixedBottom();
            // For example, a band of 500 rows at 30 rows per step gives 500 * 0.6 / 30 = 10 steps,
            // about 300 rows a turn, which leaves 200 rows of overlap; the count is clamped to
            // 1..40.
            clicks = std::clamp(int(band * 0.6 / std::max(1.0, rowsPerClick)), 1, 40);
            if (progress && !progress(stitcher_.height())) return finish(End::Stopped, steps);
            break;
        }
        case ScrollStitcher::Step::NoMovement:
            return finish(End::Finished, steps);
        case ScrollStitcher::Step::HeightLimit:
            ++steps;
            // The callback's answer is ignored because the capture ends here anyway.
            if (progress) progress(stitcher_.height());
            return finish(End::HeightLimit, steps);
        case ScrollStitcher::Step::NoExactOffset:
        case ScrollStitcher::Step::Ambiguous: {
            const End end = r.step == ScrollStitcher::Step::Ambiguous ? End::Ambiguous : End::NoExactOffset;
            // With a single step there is nothing smaller to retry, so the failure ends the
            // capture.
            if (clicks == 1) return finish(end, steps);
            // Too far in one go: back to the last matched place and on by single steps.
            input_.movePointer(inside);
            input_.wheel(-clicks);
            restPointer();
            QImage back;
            const Wait w = settle(grab, back, true);
            if (w == Wait::Stopped) return finish(End::Stopped, steps);
            // Wheeling back must restore exactly the last matched grab outside the mask; otherwise
            // the failure stands. When it does, previous is unchanged and the loop goes on with
            // one step at a time.
            if (w != Wait::Settled || !stitcher_.sameOutsideMask(back, previous)) return finish(end, steps);
            clicks = 1;
            break;
        }
        case ScrollStitcher::Step::SizeChanged:
            return finish(End::Failed, steps);
        }
    }
}

// The user does the scrolling here, so clicks never stop the wait, and a stop such as Esc ends
// with Finished rather than Stopped.
ScrollSession::Result ScrollSession::runManual(const Progress& progress) {
    QImage previous = stitcher_.picture().copy(0, 0, area_.width(), area_.height());
    int steps = 0;
    for (;;) {
        QImage grab;
        switch (settle(previous, grab, false)) {
        case Wait::Stopped:
            return finish(End::Finished, steps);
        case Wait::Failed:
            return finish(End::Failed, steps);
        case Wait::Unchanged:
        // The user may pause or keep scrolling, so a wait with no change, or one that never calms,
        // simply starts again.
        case Wait::Timeout:
            continue;
        case Wait::Settled:
            break;
        }
        const auto r = stitcher_.add(grab);
        switch (r.step) {
        case ScrollStitcher::Step::Added:
            ++steps;
            previous = grab;
            if (progress && !progress(stitcher_.height())) return finish(End::Stopped, steps);
            break;
        case ScrollStitcher::Step::NoMovement:
            // previous follows the latest grab, so the next wait looks for a change from what is
            // on screen now.
            previous = grab;
            break;
        case ScrollStitcher::Step::HeightLimit:
            // Counts this grab as a step because the stitcher added its rows up to the limit.
            return finish(End::HeightLimit, steps + 1);
        case ScrollStitcher::Step::NoExactOffset:
            return finish(End::NoExactOffset, steps);
        case ScrollStitcher::Step::Ambiguous:
            return finish(End::Ambiguous, steps);
        case ScrollStitcher::Step::SizeChanged:
            return finish(End::Failed, steps);
        }
    }
}

} // namespace capture::scroll
