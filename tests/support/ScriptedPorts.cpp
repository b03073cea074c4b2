/*
 * Test doubles that stand in for the program's message boxes and file dialogs while they are
 * alive. The constructor installs the object as the current port and the destructor clears it to
 * null. Each call appends its request to `asked` and answers with the next scripted entry from a
 * queue. The header's answer methods always push one path entry and one filter entry together, so
 * every dialog call dequeues from both queues to keep them aligned.
 */
#include "ScriptedPorts.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages() {
    core::setMessagePort(this);
}
ScriptedMessages::~ScriptedMessages() {
    core::setMessagePort(nullptr);
}

core::Answer ScriptedMessages::show(QWidget*, const core::MessageRequest& request) {
    asked.append(request);
    // An unscripted question is recorded as a non-fatal test failure, and the test keeps running
    // with a fallback answer.
    if (!answers_.isEmpty()) return answers_.dequeue();
    ADD_FAILURE() << "unexpected message: " << request.text.toStdString();
    // The fallback depends on the buttons offered: Ok for Ok, No for YesNo, and Cancel for
    // anything else.
    switch (request.buttons) {
    case core::Buttons::Ok:
        return core::Answer::Ok;
    case core::Buttons::YesNo:
        return core::Answer::No;
    default:
        return core::Answer::Cancel;
    }
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const auto& r : asked)
        out << r.text;
    return out;
}

ScriptedFileDialogs::ScriptedFileDialogs() {
    core::setFileDialogPort(this);
}
ScriptedFileDialogs::~ScriptedFileDialogs() {
    core::setFileDialogPort(nullptr);
}

std::optional<QString> ScriptedFileDialogs::run(QWidget* parent, const core::FileDialogRequest& request) {
    // Delegating keeps the recording and dequeuing in one place. A nullopt or an empty list counts
    // as Cancel, and a multiple selection gives only its first path.
    const std::optional<QStringList> chosen = runMultiple(parent, request);
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return chosen->first();
}

std::optional<QStringList> ScriptedFileDialogs::runMultiple(QWidget*,
                                                            const core::FileDialogRequest& request) {
    asked.append(request);
    // Drops the filter that belongs to this answer, so a later runChoosingFilter does not read a
    // stale one.
    if (!filters_.isEmpty()) filters_.dequeue();
    if (!answers_.isEmpty()) return answers_.dequeue();
    ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
    return std::nullopt;
}

std::optional<core::FileDialogChoice>
ScriptedFileDialogs::runChoosingFilter(QWidget*, const core::FileDialogRequest& request) {
    asked.append(request);
    // -1 keeps the request's own filterIndex. After answerWithFilter("a.png", 2) the result is
    // {"a.png", 2}, and after answer("a.png") it is {"a.png", request.filterIndex}.
    const int filter = filters_.isEmpty() ? -1 : filters_.dequeue();
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    const std::optional<QStringList> chosen = answers_.dequeue();
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return core::FileDialogChoice{chosen->first(), filter < 0 ? request.filterIndex : filter};
}
