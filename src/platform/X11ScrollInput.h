#pragma once

#include "platform/ScrollInput.h"

namespace platform {

// XTest input on a connection of its own (so it works without the program's event loop running), with
// a passive grab of Esc on the root window for the object's lifetime.
class X11ScrollInput : public ScrollInput {
public:
    X11ScrollInput();
    ~X11ScrollInput() override;

    bool available() const override;
    QString whyUnavailable() const override;
    void movePointer(QPoint screenPos) override;
    QPoint pointerPos() override;
    void wheel(int steps) override;
    bool stopRequested(bool clicksToo) override;
    std::optional<QRect> windowArea(quint64 id) override;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace platform
