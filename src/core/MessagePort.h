#pragma once

#include <QString>

class QWidget;

namespace core {

enum class Answer { Ok, Cancel, Yes, No };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Critical, Question };

struct MessageRequest {
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    QString title; // empty: the application's title
};

// The title of message boxes that name none ("Pixora6.0"). Kept apart from Qt's application display
// name, which the X11 platform would append to every window caption.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Every modal question and message of the program goes through this port, so tests can answer them.
class MessagePort {
public:
    virtual ~MessagePort() = default;
    virtual Answer show(QWidget* parent, const MessageRequest& request) = 0;
};

// The installed port; a Qt message box unless a test installed another one.
MessagePort& messagePort();
// Installs `port` (not owned); nullptr restores the Qt message box.
void setMessagePort(MessagePort* port);

inline Answer showMessage(QWidget* parent, const QString& text, Icon icon = Icon::Information,
                          Buttons buttons = Buttons::Ok, const QString& title = {}) {
    return messagePort().show(parent, MessageRequest{text, icon, buttons, title});
}

} // namespace core
