#pragma once

#include "platform/PointerPicker.h"

#include <memory>

class QWidget;

namespace capture {

// Lets the user pick a window with one click anywhere on the screen. Nothing is drawn: the screen
// stays as it is while the pointer is taken from the whole desktop and shows the pointing hand
// "CURSOR_1". The first release of any mouse button confirms; Esc leaves without confirming.
// The window under the pointer is found later by the capture operation, after its wait.
class TCaptureObjectForm {
public:
    explicit TCaptureObjectForm(std::unique_ptr<platform::PointerPicker> picker,
                                QWidget* messageParent = nullptr);
    ~TCaptureObjectForm();

    // The 32 x 32 two-colour hand: white with a black outline, the index finger towards the upper left,
    // the hot spot at the top left pixel just beside the fingertip.
    static const platform::MonoCursor& Cursor1();

    // Waits for the pick. True when a button was released. When the pointer cannot be taken (another
    // program holds it) the user is told, and the answer is false.
    bool exec();
    const platform::PickResult& result() const { return result_; }

    // The picking step of a window capture on this display.
    static bool pickWindow();

private:
    std::unique_ptr<platform::PointerPicker> picker_;
    QWidget* messageParent_;
    platform::PickResult result_;
};

} // namespace capture
