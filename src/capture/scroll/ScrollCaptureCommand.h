#pragma once

#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace capture {

// "스크롤캡쳐": the user drags the area that scrolls (as for an area capture) or clicks a window (as for a
// window pick) on the area overlay; the program then scrolls it to its end with wheel steps and puts the
// one tall picture on a new image page. A small window beside the area shows the height so far; Esc or
// a click stops and keeps what was captured.
class ScrollCaptureCommand : public QObject {
public:
    ScrollCaptureCommand(workspace::ImageWorkspace& pages, QWidget* mainWindow, QObject* parent = nullptr);

    void ScrollCapture1Execute();

    // Where the progress window goes: beside `area` on `screen`, not over it.
    static QPoint progressPlace(const QRect& area, const QSize& window, const QRect& screen);

private:
    std::optional<QRect> chooseArea();

    workspace::ImageWorkspace& pages_;
    QWidget* mainWindow_;
};

} // namespace capture
