/*
 * Lets the user pick a window by giving a pointer picker a hand cursor built from a character
 * table, then reports whether a pick was confirmed. When the picker says the pointer cannot be
 * taken, the user gets a message. On a Wayland desktop that message is the screen grabber's own
 * failure text, if there is one; otherwise it is a fixed message.
 */
#include "capture/TCaptureObjectForm.h"

#include "core/MessagePort.h"
#include "platform/Platform.h"

namespace capture {

namespace {

// '#' black, 'o' white, '.' transparent.
const char* const kHand[32] = {
    "................................", "..###...........................",
    ".#ooo#..........................", "#ooooo#.........................",
    ".#ooooo#............###.........", ".#oooooo#..........#ooo#........",
    "..#ooooo#.......###oooo#........", "...#ooooo#....###oo#oooo#.......",
    "....#ooooo#.##o#oooo#oooo#......", "....#oooooo##ooo#oooo#oooo#.....",
    ".....#oooooo#oooo#oooo#ooo#.....", "......#ooooo#oooo#ooooooooo#....",
    ".......#ooooo#oooo#oooooooo#....", "........#ooooo#oooooooooooo#....",
    "........#oooooo#oooooooooooo#...", ".......#oooooooooooooooooooo#...",
    "......#oooooooooooooooooooooo#..", "......#oooooooooooooooooooo##...",
    "......#ooooooooooooooooooo#.....", "......#oooooooooooooooooo#......",
    ".......#oooooooooooooooo#.......", "........#oooo####oooooo#........",
    ".........####....#ooo##.........", "..................#o#...........",
    "...................#............", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

// Each table character sets one shape pixel and one mask pixel: '#' gives a black shape and black
// mask, 'o' a white shape and black mask, '.' a white shape and white mask, so '.' is the only
// character that sets the mask white.
platform::MonoCursor makeHand() {
    QImage shape(32, 32, QImage::Format_RGB32);
    QImage mask(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char c = kHand[y][x];
            shape.setPixel(x, y, c == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            mask.setPixel(x, y, c == '.' ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return {shape, mask, QPoint(0, 0)};
}

} // namespace

TCaptureObjectForm::TCaptureObjectForm(std::unique_ptr<platform::PointerPicker> picker,
                                       QWidget* messageParent)
    : picker_(std::move(picker))
    , messageParent_(messageParent) {}

TCaptureObjectForm::~TCaptureObjectForm() = default;

const platform::MonoCursor& TCaptureObjectForm::Cursor1() {
    // Built on the first call only and shared by every later call, so the returned reference stays
    // valid for the life of the program.
    static const platform::MonoCursor hand = makeHand();
    return hand;
}

bool TCaptureObjectForm::exec() {
    // Stored so the caller can read the full pick through result() after exec returns.
    result_ = picker_ ? picker_->pick(Cursor1()) : platform::PickResult{};
    if (result_.outcome == platform::PickResult::Outcome::Unavailable) {
        // On a Wayland desktop picking needs a still picture of the screen first: say why there was none.
        const QString why = platform::waylandDesktop() ? platform::screenGrabber().failureText() : QString();
        if (!why.isEmpty()) {
            core::showMessage(messageParent_, why);
            // Returns at once so the fixed message below is not shown as well.
            return false;
        }
        core::showMessage(
            messageParent_,
            QStringLiteral("앗! 다른 프로그램이 마우스를 사용하고 있어 윈도우를 선택할 수 없습니다."));
    }
    // An Unavailable outcome that reaches this line is never Picked, so the answer is false after
    // the message.
    return result_.outcome == platform::PickResult::Outcome::Picked;
}

bool TCaptureObjectForm::pickWindow() {
    TCaptureObjectForm form(platform::createPointerPicker());
    return form.exec();
}

} // namespace capture
