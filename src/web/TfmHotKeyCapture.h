#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class GlobalHotkeys;
}

namespace web {

// The invisible window a hotkey capture waits in. Making it takes Esc and F11 from the whole desktop;
// F11 takes the picture and Esc gives up, and either ends the wait. The keys go back when the window
// is destroyed, and the moment the wait ends.
class TfmHotKeyCapture : public QDialog {
    Q_OBJECT
public:
    explicit TfmHotKeyCapture(std::unique_ptr<platform::GlobalHotkeys> hotkeys, QWidget* parent = nullptr);
    ~TfmHotKeyCapture() override;

    bool IncludePointer = false;
    // The picture F11 took; nothing when Esc ended the wait (or it has not ended).
    std::optional<QImage> HotKeyResult;

    // Keys that could not be taken because another program holds them; the wait cannot work then.
    const QList<Qt::Key>& refusedKeys() const { return refused_; }
    // False where keys pressed in other programs never reach this one (a Wayland desktop).
    bool keysReachFromOtherPrograms() const;

    // A grabbed key went down.
    void HotKeyPressed(Qt::Key key);

    // How F11 reads the screen; GrabScreen unless replaced.
    std::function<QImage(bool includePointer)> grabScreen;

    // Gives the keys back.
    void releaseKeys();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<platform::GlobalHotkeys> hotkeys_;
    QList<Qt::Key> refused_;
};

} // namespace web
