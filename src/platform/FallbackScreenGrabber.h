#pragma once

#include "platform/ScreenGrabber.h"

#include <memory>

namespace platform {

// Reads the screen with `first`; a picture that comes back all black (or none at all) counts as failed
// and `second` is asked instead. For an X11 server of a Wayland desktop that was not recognised as one: its
// root window reads back black without any error.
class FallbackScreenGrabber final : public ScreenGrabber {
public:
    FallbackScreenGrabber(std::unique_ptr<ScreenGrabber> first, std::unique_ptr<ScreenGrabber> second);

    QSize screenSize() override { return first_->screenSize(); }
    QRect screenRect() override { return first_->screenRect(); }
    QImage grab(const QRect& rect) override;
    QString failureText() const override {
        return usedSecond_ ? second_->failureText() : first_->failureText();
    }
    bool seesEveryWindow() const override { return first_->seesEveryWindow() && second_->seesEveryWindow(); }
    bool offersUserChoice() const override { return second_->offersUserChoice(); }
    QImage grabChosenByUser() override { return second_->grabChosenByUser(); }

private:
    std::unique_ptr<ScreenGrabber> first_;
    std::unique_ptr<ScreenGrabber> second_;
    bool usedSecond_ = false;
};

} // namespace platform
