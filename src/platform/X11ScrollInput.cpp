/*
 * Sends fake pointer motion and wheel clicks through XTest on an Xlib connection the constructor
 * opens for itself, and listens for Esc through passive key grabs on the root window that last
 * until the destructor. The constructor opens the display, swaps in an error handler that ignores
 * every error, checks for XTest and installs the grabs. The destructor removes the grabs, closes
 * the display and puts the old handler back. The injecting methods do nothing unless available()
 * holds. stopRequested() empties that connection's event queue and counts any key press as a
 * request to stop.
 */
#include "platform/X11ScrollInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <vector>

namespace platform {

namespace {

// Any X error here (a window that went away) is an answer, not a reason to end the program.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

struct X11ScrollInput::State {
    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    Window root = 0;
    bool xtest = false;
    std::vector<KeyCode> escapeCodes;
    std::vector<unsigned> lockVariants;
};

X11ScrollInput::X11ScrollInput()
    : d(std::make_unique<State>()) {
    d->display = XOpenDisplay(nullptr);
    if (!d->display) return;
    // Xlib keeps one error handler for the whole process, so the previous one is kept here and put
    // back by the destructor.
    d->previousHandler = XSetErrorHandler(ignoreErrors);
    d->root = DefaultRootWindow(d->display);
    int event = 0, error = 0, major = 0, minor = 0;
    d->xtest = XTestQueryExtension(d->display, &event, &error, &major, &minor);
    // XKeysymToKeycode gives 0 when no key produces Escape; nothing is grabbed then, and Esc can
    // never stop a scroll.
    if (const KeyCode code = XKeysymToKeycode(d->display, XK_Escape)) d->escapeCodes.push_back(code);
    // Caps Lock and Num Lock are modifiers to the server: each combination is a key of its own.
    unsigned numLock = 0;
    // Finds the modifier row that holds Num Lock's keycode: found in row 4, numLock becomes 1 << 4
    // = 16. When several rows hold it, the last one wins.
    if (XModifierKeymap* map = XGetModifierMapping(d->display)) {
        const KeyCode numCode = XKeysymToKeycode(d->display, XK_Num_Lock);
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (numCode && map->modifiermap[m * map->max_keypermod + k] == numCode) numLock = 1u << m;
        XFreeModifiermap(map);
    }
    // A grab matches only its exact modifier state, so Esc is grabbed with none, Caps, Num and
    // Num+Caps, four grabs per keycode; the Num variants are left out when Num Lock is missing or
    // shares Caps Lock's bit, which would only repeat grabs.
    d->lockVariants = {0, LockMask};
    if (numLock && numLock != LockMask)
        d->lockVariants.insert(d->lockVariants.end(), {numLock, numLock | LockMask});
    for (KeyCode code : d->escapeCodes)
        for (unsigned m : d->lockVariants)
            XGrabKey(d->display, code, m, d->root, True, GrabModeAsync, GrabModeAsync);
    // XSync makes errors from the grabs, such as a key that another client already holds, arrive
    // now through ignoreErrors instead of at some later call.
    XSelectInput(d->display, d->root, NoEventMask);
    XSync(d->display, False);
}

X11ScrollInput::~X11ScrollInput() {
    // Without a display no grabs were made and there is nothing to close.
    if (!d->display) return;
    for (KeyCode code : d->escapeCodes)
        for (unsigned m : d->lockVariants)
            XUngrabKey(d->display, code, m, d->root);
    XCloseDisplay(d->display);
    // The handler goes back only after the display is closed, so errors from the ungrabs and the
    // close still reach ignoreErrors.
    XSetErrorHandler(d->previousHandler);
}

bool X11ScrollInput::available() const {
    return d->display && d->xtest;
}

QString X11ScrollInput::whyUnavailable() const {
    if (!d->display) return QStringLiteral("X 서버에 연결할 수 없습니다.");
    if (!d->xtest) return QStringLiteral("X 서버에 XTest 확장이 없어 스크롤할 수 없습니다.");
    return {};
}

void X11ScrollInput::movePointer(QPoint p) {
    if (!available()) return;
    // Screen -1 moves the pointer on the screen it is on now; XSync makes the move happen before
    // the call returns.
    XTestFakeMotionEvent(d->display, -1, p.x(), p.y(), CurrentTime);
    XSync(d->display, False);
}

QPoint X11ScrollInput::pointerPos() {
    if (!d->display) return {};
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d->display, d->root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

void X11ScrollInput::wheel(int steps) {
    if (!available()) return;
    // Wheel clicks are presses of buttons 4 (up) and 5 (down): steps = -3 sends three press and
    // release pairs of button 4.
    const unsigned button = steps > 0 ? 5 : 4;
    for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
        XTestFakeButtonEvent(d->display, button, True, CurrentTime);
        XTestFakeButtonEvent(d->display, button, False, CurrentTime);
    }
    XSync(d->display, False);
}

bool X11ScrollInput::stopRequested(bool clicksToo) {
    if (!d->display) return false;
    bool stop = false;
    // The whole queue is drained, so key presses from earlier calls never count again later.
    while (XPending(d->display)) {
        XEvent event;
        XNextEvent(d->display, &event);
        if (event.type == KeyPress) stop = true;
    }
    if (clicksToo) {
        Window rootReturn = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        // XQueryPointer returns False when the pointer is on another screen; held buttons are not
        // checked then.
        if (XQueryPointer(d->display, d->root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) &&
            (mask & (Button1Mask | Button2Mask | Button3Mask)))
            stop = true;
    }
    return stop;
}

std::optional<QRect> X11ScrollInput::windowArea(quint64 id) {
    // Id 0 is the protocol's None.
    if (!d->display || id == 0) return std::nullopt;
    XWindowAttributes attributes;
    // A window that is gone raises an error that ignoreErrors swallows, and the call's failure
    // returns nothing; an unmapped window, or one under an unmapped parent, also returns nothing.
    if (!XGetWindowAttributes(d->display, static_cast<Window>(id), &attributes) ||
        attributes.map_state != IsViewable)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // Moves the window's inside origin into root coordinates; the width and height leave the
    // border out.
    if (!XTranslateCoordinates(d->display, static_cast<Window>(id), d->root, 0, 0, &x, &y, &child))
        return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}

} // namespace platform
