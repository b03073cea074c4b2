#pragma once

#include "platform/WindowSystem.h"

namespace platform {

// Windows of the X display Qt runs on, read through Qt's own connection.
class X11WindowSystem final : public WindowSystem {
public:
    std::optional<QRect> activeWindowFrame() override;
    std::optional<QRect> windowRectAt(QPoint screenPos) override;
    std::optional<quint64> topLevelWindowAt(QPoint screenPos) override;
    std::optional<QRect> topLevelWindowRect(quint64 window) override;
    QPoint pointerPos() override;
    QList<QWidget*> hideApplication() override;
    void restoreApplication(const QList<QWidget*>& windows) override;
    bool waitUnlessEscape(int ms) override;
};

} // namespace platform
