#pragma once

#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace record {

// Thickness of the frame drawn around the recorded area, outside it.
constexpr int kFrameThickness = 2;
// Room kept between the frame and the control.
constexpr int kControlGap = 6;

// Where the control goes: below the area, else above, right or left of it, inside `screen` and clear
// of the area and its frame; nothing when there is no such room (a whole-screen recording).
std::optional<QRect> controlPlace(const QRect& area, QSize control, const QRect& screen);

// The thin frame around the recorded area: four windows just outside it that take no input, so it
// never shows in the recording and never catches a click.
class RecordFrame {
public:
    explicit RecordFrame(const QRect& area);
    ~RecordFrame();
    void show();
    void hide();

private:
    std::vector<std::unique_ptr<QWidget>> sides_;
};

// The small always-on-top window of a running recording: elapsed time, file size, pause/resume, stop.
class RecordControl : public QWidget {
    Q_OBJECT
public:
    RecordControl();

    void setFigures(qint64 elapsedMs, qint64 bytes);
    void setPaused(bool paused);
    // While the file is being completed: no buttons, a word of what happens.
    void setFinishing();

    QLabel* TimeLabel;
    QLabel* SizeLabel;
    QPushButton* PauseButton;
    QPushButton* StopButton;

signals:
    void pauseClicked();
    void stopClicked();
};

} // namespace record
