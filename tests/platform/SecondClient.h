#pragma once

struct xcb_connection_t;

// Another X client on the test display, to hold keys and the pointer the way other programs do.
class SecondClient {
public:
    SecondClient();
    ~SecondClient();
    SecondClient(const SecondClient&) = delete;
    SecondClient& operator=(const SecondClient&) = delete;

    bool connected() const { return c_ != nullptr; }

    // Passive grab of the key that makes `keysym`, without modifiers, on the root window.
    bool grabKey(unsigned keysym);
    bool grabPointer();
    void ungrabPointer();

private:
    xcb_connection_t* c_ = nullptr;
    unsigned root_ = 0;
};
