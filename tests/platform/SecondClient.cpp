/*
 * Opens a separate X connection on the display's default screen and uses it to hold a passive key
 * grab or an active pointer grab on that screen's root window, as a competing program would. If
 * the connection fails, c_ stays null, so connected() reports false, both grab methods return
 * false and the other methods do nothing. Grabs live as long as the object, and the destructor
 * hands them back before it closes the connection.
 */
#include "SecondClient.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

SecondClient::SecondClient() {
    // Filled in by xcb_connect with the screen number taken from the display name. The loop below
    // steps that many screens along the setup's root list to find the root window.
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem && screenNumber > 0; --screenNumber)
        xcb_screen_next(&it);
    c_ = c;
    root_ = it.data->root;
}

SecondClient::~SecondClient() {
    if (!c_) return;
    // Let go explicitly and wait for the server: a plain disconnect frees the grabs only once the
    // server gets round to the closed connection, and the next test may be quicker.
    xcb_ungrab_key(c_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    // Waiting for any reply forces the two ungrab requests above out to the server. The server
    // handles a connection's requests in order, so both grabs are gone by the time the reply
    // arrives.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    xcb_disconnect(c_);
}

bool SecondClient::grabKey(unsigned keysym) {
    if (!c_) return false;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
    // A keysym can sit on several keycodes. The returned array ends with XCB_NO_SYMBOL, and an
    // empty array means no key on this keyboard makes the keysym, which counts as failure.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    bool ok = codes && *codes != XCB_NO_SYMBOL;
    for (xcb_keycode_t* code = codes; ok && *code != XCB_NO_SYMBOL; ++code) {
        // Each grab is a checked request, so a refusal from the server, such as a key another
        // client already holds, comes back here as an error. The loop stops at the first failure;
        // keycodes grabbed before it stay grabbed until the destructor.
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_grab_key_checked(c_, true, root_, 0, *code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        ok = !error;
        std::free(error);
    }
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return ok;
}

bool SecondClient::grabPointer() {
    if (!c_) return false;
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        c_,
        xcb_grab_pointer(c_, false, root_, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    // The reply reports a pointer that another client holds as a status other than success, not as
    // an error, so the status field is what decides the result.
    const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return ok;
}

void SecondClient::ungrabPointer() {
    if (!c_) return;
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    // No reply is waited for here, so without the flush the ungrab would sit in the output buffer
    // and the other client would still find the pointer taken.
    xcb_flush(c_);
}
