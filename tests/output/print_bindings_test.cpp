// Printing, the launchers and the file manager as the main window reaches them.
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "output/report/ReportCommands.h"
#include "workspace/ImageWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Catches only file URLs, which is how the file manager button opens a folder.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

struct PrintBindings : ::testing::Test {
    TempAppDir appDir;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    std::unique_ptr<app::TFormMain> form = std::make_unique<app::TFormMain>();
    // Found by objectName among the main window's children. The first test checks it is not null.
    output::report::ReportCommands* report =
        form->findChild<output::report::ReportCommands*>("ReportCommands");
    QStringList windows; // "preview" or "designer", per run

    PrintBindings() {
        // Both hooks only log which window would open, so no real preview or designer appears.
        report->runPreview = [this](QWidget*, const QString&, const output::report::ReportData&) {
            windows << "preview";
        };
        report->runDesigner = [this](QWidget*, const QString&, const output::report::ReportData&) {
            windows << "designer";
        };
    }
    void addPage() {
        form->pages().NewImagePage();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        form->pages().FillImagePage(image, 0);
    }
    void showActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

TEST_F(PrintBindings, AltF8ShowsTheImagesTabAndTheEditModeMenuChoosesTheWindow) {
    ASSERT_NE(report, nullptr);
    showActive();
    addPage();
    form->PageControlM->setCurrentIndex(0);
    files.answer(appDir.file("a.frf"));
    // Alt+F8 brings the images tab forward and then asks for a template with the titled dialog.
    QTest::keyClick(form->windowHandle(), Qt::Key_F8, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControlM->currentIndex(), 1);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, QStringLiteral("리포트 양식파일 선택"));

    // menuItems maps handler names to their menu actions.
    QAction* editMode = form->menuItems.value(QStringLiteral("N21Click"));
    ASSERT_NE(editMode, nullptr);
    EXPECT_FALSE(editMode->isChecked());
    // The checkable action and ReportCommands::EditMode change together.
    editMode->trigger();
    EXPECT_TRUE(editMode->isChecked());
    EXPECT_TRUE(report->EditMode);
    files.answer(appDir.file("a.frf"));
    form->button("Sp07")->click();
    editMode->trigger();
    EXPECT_FALSE(editMode->isChecked());
    files.answer(appDir.file("a.frf"));
    form->button("Sp07")->click();
    // The runs in order: edit mode off, on, then off again.
    EXPECT_EQ(windows, (QStringList{"preview", "designer", "preview"}));
}

TEST_F(PrintBindings, LauncherButtonsAndFileManager) {
    for (const char* name :
         {"ExButton11", "ExButton12", "ExButton13", "ExButton21", "ExButton22", "ExButton23"})
        EXPECT_NE(form->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    // The button's tooltip is checked before it is clicked.
    EXPECT_EQ(form->findChild<QPushButton*>("ExButton12")->toolTip(), QStringLiteral("캡쳐된 이미지 편집"));
    messages.answer(core::Answer::Ok);
    // With no pages the edit launcher only shows the no-capture message.
    form->findChild<QPushButton*>("ExButton12")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!")});

    // Created only after the message, so the handler catches just the file manager's URL.
    OpenedUrls desktop;
    form->button("Sp09")->click();
    // Sp09 asks the desktop to open the home folder as a local-file URL.
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(QDir::homePath())});
}

} // namespace

#include "print_bindings_test.moc"
