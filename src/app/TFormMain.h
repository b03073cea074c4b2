#pragma once

#include "app/CommandTable.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class QWidget;

namespace capture {
class CaptureCommands;
class ScrollCaptureCommand;
class TASGScreenCapture;
class TDelayDlg;
} // namespace capture
namespace data {
class Database;
}
namespace messaging::addressbook {
class TAddressBook;
}
namespace workspace {
class ImageWorkspace;
class StatusPanels;
} // namespace workspace

namespace app {

class GuideTab;
class Shutdown;
class UpdateCheck;

// The main window: its layout, the command table (buttons, menus, keys, hints) and the relays to the
// classes that do the work.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Controls, named as everywhere in the program.
    QWidget* ToolBar2;
    QHash<QString, QPushButton*> buttons; // "Sp01".."Sp20"
    QPushButton* button(const QString& name) const { return buttons.value(name); }
    QTabWidget* PageControlM;
    QTabWidget* PageControl1;
    QWidget* Panel1;
    QProgressBar* ProgressBar1;
    QWidget* GrBar1;
    QWidget* GrBar2;
    QLineEdit* GrName1;
    QLabel* Label1; // ":" between the name and the path
    QLineEdit* GrGyungro1;
    QLineEdit* GrName2;
    QLabel* Label2;
    QLineEdit* GrGyungro2;
    QSlider* TrackBar1;
    QPushButton* PctBtn;
    workspace::StatusPanels* StatusBar1;
    GuideTab* guideTab;
    QCheckBox* CheckText1;
    QCheckBox* CheckWeb1;
    messaging::addressbook::TAddressBook* addressBook = nullptr; // the "MMS 의 발송" tab

    // Actions.
    QAction* FileSaveAs1;
    QAction* FileClose1;
    QAction* FileCloseAll1;
    QAction* EditPaste1;
    QAction* EditCopy1;
    QAction* EditCrop1;
    QAction* OptionsMinimize1;
    QAction* OptionsAutomatic1;
    QHash<QString, QAction*> menuItems; // by button name or handler name

    workspace::ImageWorkspace& pages() { return *pages_; }
    capture::TASGScreenCapture& ASGScreenCapture1() { return *capture_; }
    capture::CaptureCommands& captureCommands() { return *captureCommands_; }
    capture::TDelayDlg* DelayDlg() { return delayDlg_; }
    // The local tables, shared by everything that uses them (one connection per process).
    data::Database& database();

    // What each button, menu item and key runs.
    CommandHandlers commands;
    void runCommand(Command command) const { commands.run(command); }
    // Binds a top-panel button: it brings the captured-images tab forward (when the button does) and then
    // runs `work`, which may be empty for a command whose feature is not in the program.
    void relay(Command button, std::function<void()> work);
    void showImagesTab();

    int MiniMode = 0;
    int SavedHeight = 0;

    // Key handler that sees every key no menu shortcut claimed. Returns true when it consumed the key.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // Loads an address in the guide browser (set by the guide's binding).
    std::function<void(const QString&)> navigateGuide;

    void Sp19Click();
    void HelpAboutItemClick();
    void N11Click();
    void Button4Click();
    void FileExit1Execute() { close(); }
    void Sp10Click();
    void FormClose();

    // Start-up steps.
    void FormCreate();
    void FormShow();
    void CompanionCleanup();
    void FormDestroy();
    // True when the program ends after an accepted update question (no exit save, no prompts).
    bool endingForUpdate() const { return endingForUpdate_; }

signals:
    void shownFirstTime();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildToolBar();
    void buildBottomBars();
    void buildCommands();
    void buildMenus();
    void setStatusHint(const QString& text);
    // A key that runs one of the window's commands (so its repeats are swallowed).
    bool isCommandKey(const QKeyEvent& key) const;
    void startUpdateCheck();
    bool readOptionTable();

    workspace::ImageWorkspace* pages_ = nullptr;
    capture::TASGScreenCapture* capture_ = nullptr;
    capture::CaptureCommands* captureCommands_ = nullptr;
    capture::ScrollCaptureCommand* scrollCapture_ = nullptr;
    capture::TDelayDlg* delayDlg_ = nullptr;
    UpdateCheck* updateCheck_ = nullptr;
    std::unique_ptr<data::Database> database_;
    std::unique_ptr<Shutdown> shutdown_;
    QHash<QObject*, QString> hintOf_;
    bool shown_ = false;
    bool endingForUpdate_ = false;
    bool quitting_ = false; // the end is decided: the window closes without asking
};

} // namespace app
