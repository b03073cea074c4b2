/*
 * Two FrameSource implementations over a ScreenGrabber: one reads a fixed rectangle, and one reads
 * a rectangle that moves with a top-level window. Both turn a failed read into a null image plus a
 * stored reason, and both convert every picture to Format_RGB32. The window source asks
 * WindowSystem for the window's place before each grab.
 */
#include "record/FrameSource.h"

#include "platform/ScreenGrabber.h"
#include "platform/WindowSystem.h"

namespace record {

namespace {

class ScreenAreaSource final : public FrameSource {
public:
    ScreenAreaSource(platform::ScreenGrabber& grabber, const QRect& area)
        : grabber_(grabber)
        , area_(area) {}

    QSize frameSize() const override { return area_.size(); }
    QPoint origin() const override { return area_.topLeft(); }
    QImage grab() override {
        QImage picture = grabber_.grab(area_);
        if (picture.isNull()) {
            const QString why = grabber_.failureText();
            // The grabber's own explanation is preferred; the fixed message is used only when it
            // gives none.
            endText_ = why.isEmpty() ? QStringLiteral("화면을 읽을 수 없어 녹화를 멈췄습니다") : why;
            return {};
        }
        // Converted only when needed, so pictures that are already RGB32 pass through unchanged.
        if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
        return picture;
    }
    QString endText() const override { return endText_; }

private:
    platform::ScreenGrabber& grabber_;
    QRect area_;
    QString endText_;
};

class WindowSource final : public FrameSource {
public:
    WindowSource(platform::ScreenGrabber& grabber, platform::WindowSystem& windows, quint64 window,
                 const QRect& area)
        : grabber_(grabber)
        , windows_(windows)
        , window_(window)
        , area_(area) {
        const std::optional<QRect> now = windows_.topLevelWindowRect(window_);
        // The offset is the area's distance from the window's corner. For example, a window at
        // (100, 50) and an area at (120, 80) give (20, 30). If the window cannot be found now, the
        // offset is zero.
        offset_ = area.topLeft() - (now ? now->topLeft() : area.topLeft());
    }

    QSize frameSize() const override { return area_.size(); }
    QPoint origin() const override { return area_.topLeft(); }
    QImage grab() override {
        const std::optional<QRect> now = windows_.topLevelWindowRect(window_);
        // A window that can no longer be located ends the recording.
        if (!now) {
            endText_ = QStringLiteral("녹화하던 창이 닫혀서 녹화를 마쳤습니다");
            return {};
        }
        // Only the position follows the window; the size stays fixed, so frameSize() holds for
        // every frame. With offset (20, 30), a window moved to (300, 60) is read at (320, 90).
        area_.moveTopLeft(now->topLeft() + offset_);
        QImage picture = grabber_.grab(area_);
        if (picture.isNull()) {
            endText_ = QStringLiteral("화면을 읽을 수 없어 녹화를 멈췄습니다");
            return {};
        }
        if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
        return picture;
    }
    QString endText() const override { return endText_; }

private:
    platform::ScreenGrabber& grabber_;
    platform::WindowSystem& windows_;
    quint64 window_;
    QRect area_;
    QPoint offset_;
    QString endText_;
};

} // namespace

std::unique_ptr<FrameSource> createWindowSource(platform::ScreenGrabber& grabber,
                                                platform::WindowSystem& windows, quint64 window,
                                                const QRect& area) {
    return std::make_unique<WindowSource>(grabber, windows, window, area);
}

std::unique_ptr<FrameSource> createScreenAreaSource(platform::ScreenGrabber& grabber, const QRect& area) {
    return std::make_unique<ScreenAreaSource>(grabber, area);
}

} // namespace record
