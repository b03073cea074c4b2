#pragma once

#include "record/RecordSettings.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class GlobalHotkeys;
class ScreenGrabber;
class WindowSystem;
} // namespace platform

namespace record {

class RecordControl;
class RecordFrame;
class Recorder;

// The recording command of the main window: asks what to record, lets the user choose the area or the
// window with the capture overlays, runs the recording with its control and frame while the program's
// own windows are out of sight, and at the end offers what to do with the file.
class ScreenRecordCommand : public QObject {
    Q_OBJECT
public:
    ScreenRecordCommand(platform::ScreenGrabber& grabber, platform::WindowSystem& windows, QWidget* window,
                        QObject* parent = nullptr);
    ~ScreenRecordCommand() override;

    // The capture overlays, given by the program: the area of the F3 overlay (screen device pixels),
    // and whether the user confirmed a window in the F5 overlay.
    std::function<std::optional<QRect>()> chooseArea;
    std::function<bool()> pickWindow;
    // Makes an image page of a picture (the first frame of a recording).
    std::function<void(const QImage&)> openAsPage;
    // Asks before a recording; tests replace it. Nothing: the user cancelled.
    std::function<std::optional<RecordSettings>(const RecordSettings&)> askSettings;
    // Offers what to do with a finished file; tests replace it.
    std::function<void(const QString& path)> offerResult;

    // Starts a recording, or stops the one running (the same command and key do both).
    void RecordScreen1Execute();
    bool recording() const { return bool(recorder_); }
    void stop();
    void togglePause();

    RecordControl* control() const { return control_.get(); }
    // The file of the last recording that was completed.
    QString lastFile() const { return lastFile_; }

    // What the end window offers.
    static void openFile(const QString& path);
    static void openFolder(const QString& path);
    static void copyAsFile(const QString& path);
    // Makes "<name>.gif" beside the file; the new file's name, or empty with `why`.
    static QString makeGif(const QString& path, QString* why);
    static QImage firstFrame(const QString& path);

signals:
    void recordingStarted();
    void recordingFinished(const QString& path, bool complete);

private:
    std::optional<QRect> chooseTarget(RecordSettings::Source source);
    void begin(const QRect& area, const RecordSettings& settings);
    void refresh();
    void finish();
    void showResult(const QString& path);
    void placeControl(const QRect& area);

    platform::ScreenGrabber& grabber_;
    platform::WindowSystem& windows_;
    QPointer<QWidget> window_;
    QList<QWidget*> hidden_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<RecordControl> control_;
    std::unique_ptr<RecordFrame> frame_;
    std::unique_ptr<platform::GlobalHotkeys> keys_;
    QTimer refresh_;
    std::optional<quint64> followed_; // the window a window recording follows
    QRect area_;
    QString path_;
    QString lastFile_;
    bool finishing_ = false;
};

} // namespace record
