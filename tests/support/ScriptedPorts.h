#pragma once

#include "core/FileDialogPort.h"
#include "core/MessagePort.h"

#include <QList>
#include <QQueue>

// Answers the program's modal questions from a script and records what was asked.
// Installed for the lifetime of the object. A question without a scripted answer fails the test
// and is answered with Cancel (or No / Ok where Cancel is not offered).
class ScriptedMessages : public core::MessagePort {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(core::Answer a) { answers_.enqueue(a); }
    core::Answer show(QWidget* parent, const core::MessageRequest& request) override;

    QList<core::MessageRequest> asked;
    QStringList texts() const;

private:
    QQueue<core::Answer> answers_;
};

class ScriptedFileDialogs : public core::FileDialogPort {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // Next dialog returns `path`; an empty optional answers Cancel.
    void answer(std::optional<QString> path) {
        answers_.enqueue(path ? std::optional<QStringList>(QStringList{*path}) : std::nullopt);
        filters_.enqueue(-1);
    }
    // Next dialog returns `path` with the filter (file type) `filterIndex` selected.
    void answerWithFilter(const QString& path, int filterIndex) {
        answers_.enqueue(QStringList{path});
        filters_.enqueue(filterIndex);
    }
    // Next dialog returns all of `paths` (a multiple selection).
    void answerMany(const QStringList& paths) {
        answers_.enqueue(paths);
        filters_.enqueue(-1);
    }
    std::optional<QString> run(QWidget* parent, const core::FileDialogRequest& request) override;
    std::optional<QStringList> runMultiple(QWidget* parent, const core::FileDialogRequest& request) override;
    std::optional<core::FileDialogChoice> runChoosingFilter(QWidget* parent,
                                                            const core::FileDialogRequest& request) override;

    QList<core::FileDialogRequest> asked;

private:
    QQueue<std::optional<QStringList>> answers_;
    QQueue<int> filters_; // -1: the request's own filter
};
