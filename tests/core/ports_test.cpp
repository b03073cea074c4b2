// The Qt implementations of the message-box and file-dialog ports, answered by a timer that acts
// on the modal dialog as a user would.
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Calls `act` on the first modal widget that appears (polled, so the dialog has time to open).
void whenModal(std::function<void(QWidget*)> act) {
    // The timer has no parent and deletes itself with deleteLater once it has acted. It ticks
    // every 10 ms inside the modal event loop of the call under test, so whenModal must be called
    // before that blocking call.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // activeModalWidget is null until the dialog is shown, so earlier ticks do nothing and
        // polling goes on.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping before `act` keeps a later tick from acting a second time while `act` runs
            // or the dialog closes.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

TEST(QtMessagePort, ShowsTextIconButtonsAndReportsTheClick) {
    struct Case {
        core::Buttons buttons;
        QMessageBox::StandardButton click;
        core::Answer expected;
    } cases[] = {
        {core::Buttons::Ok, QMessageBox::Ok, core::Answer::Ok},
        {core::Buttons::OkCancel, QMessageBox::Cancel, core::Answer::Cancel},
        {core::Buttons::YesNo, QMessageBox::Yes, core::Answer::Yes},
        {core::Buttons::YesNo, QMessageBox::No, core::Answer::No},
        {core::Buttons::YesNoCancel, QMessageBox::Cancel, core::Answer::Cancel},
    };
    core::setApplicationTitle("Pixora6.0");
    for (const Case& c : cases) {
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            // button() returns the box's button for that standard value, so each case also checks
            // that the requested button set includes the clicked one.
            box->button(c.click)->click();
        });
        const QString text = QString::fromUtf8("앗! 캡쳐된 이미지가 없습니다..!");
        EXPECT_EQ(core::showMessage(nullptr, text, core::Icon::Warning, c.buttons), c.expected);
        EXPECT_EQ(seenText, text);
        EXPECT_EQ(seenTitle, "Pixora6.0");
        EXPECT_EQ(seenIcon, QMessageBox::Warning);
    }
    core::setApplicationTitle({});
}

// reject() is what Escape triggers. A YesNo box maps it to No, and a YesNoCancel box maps it to
// Cancel.
TEST(QtMessagePort, EscapeAnswersNoOrCancel) {
    struct Case {
        core::Buttons buttons;
        core::Answer expected;
    } cases[] = {{core::Buttons::YesNo, core::Answer::No},
                 {core::Buttons::YesNoCancel, core::Answer::Cancel}};
    for (const Case& c : cases) {
        // Here the active modal widget is the message box, a QDialog, so static_cast is enough to
        // reject it.
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        EXPECT_EQ(core::showMessage(nullptr, "?", core::Icon::Question, c.buttons, "Title"), c.expected);
    }
}

TEST(QtFileDialogPort, HonoursTheRequest) {
    QTemporaryDir dir;
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Save;
    request.title = "Save picture";
    request.directory = dir.path();
    request.fileName = "2025-03-14 PM 02-05-09";
    request.filter = "JPEG Image File (*.jpg);;Bitmaps (*.bmp)";
    request.filterIndex = 1;
    request.defaultSuffix = "jpg";
    request.confirmOverwrite = false;

    QFileDialog::AcceptMode mode{};
    QString title, filter, suffix, directory;
    bool noConfirm = false;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        mode = dialog->acceptMode();
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        directory = dialog->directory().absolutePath();
        noConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept() does the checks
    });
    const std::optional<QString> chosen = core::fileDialogPort().run(nullptr, request);
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(title, "Save picture");
    EXPECT_EQ(filter, "Bitmaps (*.bmp)");
    EXPECT_EQ(suffix, "jpg");
    EXPECT_EQ(directory, dir.path());
    EXPECT_TRUE(noConfirm);
    ASSERT_TRUE(chosen.has_value());
    // The chosen path is the folder, then the preset file name, then the ".jpg" default suffix.
    // This holds even though the selected filter is the bitmap one.
    EXPECT_EQ(*chosen, dir.path() + "/2025-03-14 PM 02-05-09.jpg");
}

TEST(QtFileDialogPort, CancelGivesNothing) {
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // A default request that is cancelled must give an empty optional, not an empty string.
    EXPECT_FALSE(core::fileDialogPort().run(nullptr, {}).has_value());
}

} // namespace
