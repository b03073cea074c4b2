/*
 * Asks the first grabber and, when its picture is null or entirely black, asks the second for the
 * same rectangle, recording which one answered so failureText() reports the right one.
 */
#include "platform/FallbackScreenGrabber.h"

#include "platform/BlackPicture.h"

namespace platform {

FallbackScreenGrabber::FallbackScreenGrabber(std::unique_ptr<ScreenGrabber> first,
                                             std::unique_ptr<ScreenGrabber> second)
    : first_(std::move(first))
    , second_(std::move(second)) {}

QImage FallbackScreenGrabber::grab(const QRect& rect) {
    usedSecond_ = false;
    QImage picture = first_->grab(rect);
    if (!picture.isNull() && !isAllBlack(picture)) return picture;
    usedSecond_ = true;
    return second_->grab(rect);
}

} // namespace platform
