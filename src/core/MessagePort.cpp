/*
 * Shows the program's modal messages as Qt message boxes, and lets another port take their place.
 * A request maps to Qt's icon and button set, its default button and Korean captions, and the
 * clicked button maps back to an Answer. A box closed without a button takes its answer from its
 * button set. The installed port and the title are process-wide state held in statics.
 */
#include "core/MessagePort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace core {

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enumerators, which gets no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default, as in the classic message box.
QMessageBox::StandardButton defaultButton(Buttons buttons) {
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
}

// What closing the box with Esc or the title bar answers.
Answer dismissAnswer(Buttons buttons) {
    // For example, Ok gives Ok and YesNo gives No, while OkCancel and YesNoCancel give Cancel.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// A function-local static, so the title exists on first use whatever the order of static
// initialisation.
QString& titleStore() {
    static QString title;
    return title;
}

class QtMessagePort : public MessagePort {
public:
    Answer show(QWidget* parent, const MessageRequest& request) override {
        QString title = request.title;
        // An empty request title takes applicationTitle(), which is itself Qt's application name
        // when no title was set.
        if (title.isEmpty()) title = applicationTitle();
        QMessageBox box(qtIcon(request.icon), title, request.text, qtButtons(request.buttons), parent);
        box.setDefaultButton(defaultButton(request.buttons));
        // The program speaks Korean whatever the system's locale: the buttons of its message boxes too.
        static const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
            {QMessageBox::Ok, "확인"},
            {QMessageBox::Cancel, "취소"},
            {QMessageBox::Yes, "예(&Y)"},
            {QMessageBox::No, "아니요(&N)"}};
        // box.button gives null for a button this box lacks, so only the captions of present
        // buttons are set.
        for (const auto& [which, caption] : captions)
            if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(caption));
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        switch (clicked) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Any result other than the four standard buttons, including no click at all, is answered
        // as a dismissal.
        default:
            return dismissAnswer(request.buttons);
        }
    }
};

QtMessagePort& qtMessagePort() {
    static QtMessagePort port;
    return port;
}

// Not owned; null means the built-in Qt port is used.
MessagePort* installedPort = nullptr;

} // namespace

MessagePort& messagePort() {
    return installedPort ? *installedPort : qtMessagePort();
}

void setMessagePort(MessagePort* port) {
    installedPort = port;
}

void setApplicationTitle(const QString& title) {
    titleStore() = title;
}
QString applicationTitle() {
    return titleStore().isEmpty() ? QApplication::applicationName() : titleStore();
}

} // namespace core
