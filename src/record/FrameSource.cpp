#include "record/FrameSource.h"

#include "platform/ScreenGrabber.h"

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
            endText_ = why.isEmpty() ? QStringLiteral("화면을 읽을 수 없어 녹화를 멈췄습니다") : why;
            return {};
        }
        if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
        return picture;
    }
    QString endText() const override { return endText_; }

private:
    platform::ScreenGrabber& grabber_;
    QRect area_;
    QString endText_;
};

} // namespace

std::unique_ptr<FrameSource> createScreenAreaSource(platform::ScreenGrabber& grabber, const QRect& area) {
    return std::make_unique<ScreenAreaSource>(grabber, area);
}

} // namespace record
