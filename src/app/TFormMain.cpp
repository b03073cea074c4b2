/*
 * Builds and runs the main window: a toolbar of command buttons above a tab control with the
 * guide, the captured-image pages and the messaging sheet, then two launcher bars and a status
 * bar. Buttons, menu items and keys all end in runCommand on the commands table, whose handlers
 * are bound in buildCommands and by the bind functions, mostly relaying to the capture commands
 * and the image workspace. The constructor's order carries dependencies between these parts.
 * Closing goes through Shutdown unless the end is already decided.
 */
#include "app/TFormMain.h"

#include "app/Bindings.h"
#include "app/CommandTable.h"
#include "app/GuideTab.h"
#include "app/KeyRepeatGuard.h"
#include "app/MenuPictures.h"
#include "app/Shutdown.h"
#include "app/TAboutBox.h"
#include "capture/CaptureCommands.h"
#include "capture/TASGScreenCapture.h"
#include "capture/TDelayDlg.h"
#include "capture/scroll/ScrollCaptureCommand.h"
#include "controls/TCustomPageControles.h"
#include "controls/TCustomTabSheetes.h"
#include "controls/TTrackBar.h"
#include "core/HintText.h"
#include "core/MessagePort.h"
#include "data/Database.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace app {

namespace {
// Index of the captured-images sheet in PageControlM. buildLayout adds the guide sheet first and
// the images sheet second, so this value must follow that order.
constexpr int kImagesTab = 1;

// Menus are drawn flat: white, a light blue selection with a highlight border, navy selected text.
const QString kFlatMenuStyle = QStringLiteral(
    "QMenu { background: white; border: 1px solid rgb(150,175,215); }"
    "QMenu::item { padding: 3px 20px 3px 28px; background: transparent; }"
    "QMenu::item:selected { background: rgb(221,232,251); border: 1px solid palette(highlight); color: navy; "
    "}"
    "QMenu::item:disabled { color: gray; }"
    "QMenu::icon { padding-left: 4px; width: 16px; }"
    // A checked item that carries a picture shows its check as a framed, tinted picture box.
    "QMenu::icon:checked { background: rgb(255,231,150); border: 1px solid navy; }"
    "QMenu::separator { height: 1px; background: rgb(200,210,230); margin: 2px 4px 2px 28px; }");
} // namespace

// The order of steps matters. buildLayout creates pages_, which CaptureCommands and
// ScrollCaptureCommand take by reference. buildCommands creates the file and edit actions that
// buildMenus reuses and setPageActions receives. The option actions exist only after buildMenus.
TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Pixora Ver6.07 "));
    QFont font(QStringLiteral("굴림"));
    font.setPixelSize(12);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(229, 241, 255));
    setPalette(pal);
    setAutoFillBackground(true);

    shutdown_ = std::make_unique<Shutdown>(*this);
    buildLayout();
    auto& grabber = platform::screenGrabber();
    auto& windows = platform::windowSystem();
    capture_ = new capture::TASGScreenCapture(grabber, windows, this);
    capture_->Auto = false;
    delayDlg_ = new capture::TDelayDlg(this);
    captureCommands_ = new capture::CaptureCommands(*capture_, *pages_, this, delayDlg_, this);
    scrollCapture_ = new capture::ScrollCaptureCommand(*pages_, this, this);
    buildCommands();
    buildMenus();
    // These two actions are looked up by name at the end of buildMenus, so this call must come
    // after it.
    captureCommands_->setOptionActions(OptionsMinimize1, OptionsAutomatic1);
    // The workspace receives the page-related actions; FileSaveAs1 is the same object that appears
    // in the File menu.
    pages_->setPageActions({FileSaveAs1, FileClose1, FileCloseAll1, EditCopy1, EditCrop1}, EditPaste1,
                           FileClose1);
    pages_->PopupMenu1()->setStyleSheet(kFlatMenuStyle);

    bindWorkspaceCommands(*this);
    bindOverlayCommands(*this);
    bindOutputCommands(*this);
    bindPrintCommands(*this);
    bindWebCommands(*this);
    bindAddressBook(*this);
    bindTextCommands(*this);
    bindRecordCommands(*this);

    // The application-wide filter lets eventFilter see key presses sent to the window handle,
    // status tips, and enter and leave events. The destructor removes it.
    qApp->installEventFilter(this);
    // The guard is parented to the window and asks isCommandKey about each key; keys that run a
    // command have their repeats swallowed.
    new KeyRepeatGuard(this, [this](const QKeyEvent& key) { return isCommandKey(key); });
    resize(837, 586);
    // Centres the window on the primary screen's available area; with no screen, the window keeps
    // its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Runs last, once every control, action and binding it may touch exists.
    FormCreate();
}

// Opens the database lazily at the default path on first use and keeps it for the window's
// lifetime. Later calls return the same object.
data::Database& TFormMain::database() {
    if (!database_) database_ = std::make_unique<data::Database>(data::Database::defaultPath());
    return *database_;
}

// Removes the filter first, so no event reaches eventFilter while FormDestroy and member teardown
// run.
TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    FormDestroy();
}

// The workspace is created last because it needs PageControl1, StatusBar1, TrackBar1, PctBtn and
// ProgressBar1, which are made here or in buildBottomBars.
void TFormMain::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolBar();
    column->addWidget(ToolBar2);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* tabs = new TPageControles(central);
    tabs->setMultiLine(true);
    tabs->setColor(QColor(229, 241, 255));
    PageControlM = tabs;
    PageControlM->setMinimumSize(0, 0);
    // The Ignored vertical policy lets the tabs shrink to any height, which mini mode relies on
    // when it takes the tab row's height away.
    PageControlM->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Each call appends a sheet and returns its zero-margin layout; the call order fixes the sheet
    // indices.
    auto sheet = [tabs](const QString& caption) {
        auto* s = new TTabSheetes(caption, tabs);
        s->setTabColor(QColor(229, 241, 255));
        s->setTabFontColor(Qt::black);
        s->setBevelInner(bvNone);
        s->setBevelOuter(bvNone);
        auto* layout = new QVBoxLayout(s);
        layout->setContentsMargins(0, 0, 0, 0);
        return layout;
    };
    guideTab = new GuideTab;
    CheckText1 = guideTab->CheckText1;
    CheckWeb1 = guideTab->CheckWeb1;
    sheet(QStringLiteral("설명서와 안내"))->addWidget(guideTab);
    // Image pages: tabs in several rows, so every page stays reachable however many are open.
    PageControl1 = new TCustomPageControles;
    PageControl1->setMinimumSize(0, 0);
    sheet(QStringLiteral("캡쳐된 이미지"))->addWidget(PageControl1);
    // The messaging sheet gets no content here.
    sheet(QStringLiteral("MMS 의 발송"));
    PageControlM->setCurrentIndex(0);
    middle->addWidget(PageControlM, 1);
    // Zero-width panel whose height always equals the client region's; mini mode measures it.
    Panel1 = new QWidget(central);
    Panel1->setFixedWidth(0);
    // Ignored vertically, so the panel takes whatever height the tab row has.
    Panel1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    middle->addWidget(Panel1);
    column->addLayout(middle, 1);

    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedHeight(8);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    column->addWidget(ProgressBar1);

    buildBottomBars();
    column->addWidget(GrBar1);
    column->addWidget(GrBar2);
    setCentralWidget(central);

    StatusBar1 = new workspace::StatusPanels(this);
    setStatusBar(StatusBar1);

    pages_ = new workspace::ImageWorkspace(PageControl1, StatusBar1, this, this);
    pages_->setZoomControls(TrackBar1, PctBtn);
    pages_->setProgressBar(ProgressBar1);
}

// Places one button per buttonSpecs entry on a grid of ten columns 83 pixels apart. Entries 0 to 9
// go in the top row at y 5 and the rest at y 29, so the 54-pixel bar has room for twenty buttons.
// For example, entry 13 lands in column 3 at x 254 in the second row.
void TFormMain::buildToolBar() {
    ToolBar2 = new QWidget;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(54);
    ToolBar2->setFocusPolicy(Qt::StrongFocus);
    ToolBar2->setAutoFillBackground(true);
    QPalette pal = ToolBar2->palette();
    pal.setColor(QPalette::Window, QColor(179, 209, 255));
    ToolBar2->setPalette(pal);
    ToolBar2->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(232,242,255); border: 1px solid rgb(150,175,215); padding: 0; }"
        "QPushButton:hover { background: rgb(128,255,255); color: blue; }"
        "QPushButton:pressed { background: rgb(200,225,255); }"));
    static constexpr int columns[10] = {5, 88, 171, 254, 337, 420, 503, 586, 669, 752};
    const auto& specs = buttonSpecs();
    for (int i = 0; i < specs.size(); ++i) {
        const ButtonSpec& spec = specs[i];
        auto* b = new QPushButton(spec.caption, ToolBar2);
        b->setObjectName(spec.name);
        b->setGeometry(columns[i % 10], i < 10 ? 5 : 29, 80, 21);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        // Clicking a button leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // The tooltip shows only the short part of the hint. The full hint goes into hintOf_, so
        // eventFilter can show its long part in the status panel on Enter.
        b->setToolTip(core::shortHint(spec.hint()));
        b->installEventFilter(this);
        hintOf_.insert(b, spec.hint());
        // Keyed by spec name; button() and FormKeyDown find buttons through this map.
        buttons.insert(spec.name, b);
        // A click runs the spec's command through the table, the same path its menu item takes.
        connect(b, &QPushButton::clicked, this, [this, command = spec.command] { runCommand(command); });
    }
}

// Builds two 22-pixel bars: the first holds the batch-save button and launcher slot 1, the second
// holds the zoom slider, its percent button and launcher slot 2. No click handlers are connected
// to these buttons here.
void TFormMain::buildBottomBars() {
    // The launcher bars and their fields share one colour; the fields are borderless with navy text.
    const QColor barColour(193, 218, 249);
    auto bar = [barColour](QWidget*& out) {
        out = new QWidget;
        out->setFixedHeight(22);
        out->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        out->setAutoFillBackground(true);
        QPalette pal = out->palette();
        pal.setColor(QPalette::Window, barColour);
        out->setPalette(pal);
        auto* row = new QHBoxLayout(out);
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(3);
        return row;
    };
    auto field = [barColour](QLineEdit* edit) {
        edit->setFrame(false);
        edit->setAutoFillBackground(true);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, barColour);
        pal.setColor(QPalette::Window, barColour);
        pal.setColor(QPalette::Text, QColor(0, 0, 128));
        edit->setPalette(pal);
    };
    // Object names carry the slot number: slot 2 gives GrName2, Label2, GrGyungro2, and ExButton21
    // to ExButton23.
    auto launcher = [field](QHBoxLayout* row, QLineEdit*& name, QLabel*& colon, QLineEdit*& path, int slot) {
        name = new QLineEdit;
        name->setObjectName(QStringLiteral("GrName%1").arg(slot));
        name->setFixedWidth(39);
        field(name);
        colon = new QLabel(QStringLiteral(":"));
        colon->setObjectName(QStringLiteral("Label%1").arg(slot));
        path = new QLineEdit;
        path->setObjectName(QStringLiteral("GrGyungro%1").arg(slot));
        field(path);
        row->addWidget(name);
        row->addWidget(colon);
        // Only the path field stretches, so it takes the width the fixed-size controls leave.
        row->addWidget(path, 1);
        const char* buttons[][2] = {{"선택", "그래픽 프로그램 선택"},
                                    {"편집", "캡쳐된 이미지 편집"},
                                    {"실행", "그래픽 프로그램 실행"}};
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(buttons[i][0]));
            // Slot first, then the button's 1-based position; slot 1's third button becomes
            // ExButton13.
            b->setObjectName(QStringLiteral("ExButton%1%2").arg(slot).arg(i + 1));
            b->setToolTip(QString::fromUtf8(buttons[i][1]));
            b->setFixedSize(40, 20);
            row->addWidget(b);
        }
    };

    QHBoxLayout* row1 = bar(GrBar1);
    auto* batch = new QPushButton(QStringLiteral("캡쳐된 이미지(들) 한꺼번에 저장하기"));
    batch->setObjectName(QStringLiteral("ExButton10"));
    batch->setFixedHeight(20);
    row1->addWidget(batch);
    launcher(row1, GrName1, Label1, GrGyungro1, 1);

    QHBoxLayout* row2 = bar(GrBar2);
    auto* scale = new QPushButton(QStringLiteral("Scale :"));
    scale->setObjectName(QStringLiteral("ExButton20"));
    scale->setFlat(true);
    scale->setFixedSize(50, 20);
    row2->addWidget(scale);
    auto* trackBar = new TTrackBar(Qt::Horizontal);
    trackBar->setThumbLength(10);
    TrackBar1 = trackBar;
    // The zoom is in percent, from 1 to 500, starting at 100. The workspace gets the slider and
    // PctBtn through setZoomControls.
    TrackBar1->setRange(1, 500);
    TrackBar1->setValue(100);
    TrackBar1->setPageStep(10);
    TrackBar1->setSingleStep(1);
    TrackBar1->setTickInterval(28);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setFixedWidth(160);
    TrackBar1->setToolTip(QStringLiteral("100%"));
    row2->addWidget(TrackBar1);
    PctBtn = new QPushButton(QStringLiteral("100%"));
    PctBtn->setFlat(true);
    PctBtn->setFixedSize(44, 20);
    PctBtn->setToolTip(QStringLiteral("클릭하면 100%"));
    PctBtn->setCursor(Qt::PointingHandCursor);
    row2->addWidget(PctBtn);
    launcher(row2, GrName2, Label2, GrGyungro2, 2);
}

void TFormMain::showImagesTab() {
    PageControlM->setCurrentIndex(kImagesTab);
}

// The command's offset from Sp01 indexes buttonSpecs, so Sp11 reads entry 10; commands outside
// that range never show the tab. The flag is read once at binding time, and an empty work still
// brings the tab forward.
void TFormMain::relay(Command button, std::function<void()> work) {
    const int i = static_cast<int>(button) - static_cast<int>(Command::Sp01);
    const bool showsTab = i >= 0 && i < buttonSpecs().size() && buttonSpecs()[i].showsImagesTab;
    commands.bind(button, [this, showsTab, work = std::move(work)] {
        if (showsTab) showImagesTab();
        if (work) work();
    });
}

// Sp12, Sp14 and scroll capture switch the tab inside the work handed to runAwayFromEdge rather
// than before it, which is why they use bind instead of relay.
void TFormMain::buildCommands() {
    FileSaveAs1 = new QAction(this);
    FileClose1 = new QAction(this);
    FileCloseAll1 = new QAction(this);
    EditPaste1 = new QAction(this);
    EditCopy1 = new QAction(this);
    EditCrop1 = new QAction(this);

    relay(Command::Sp04, [this] {
        // Does nothing while the action is disabled; the action's triggered handler is connected
        // in buildMenus.
        if (FileSaveAs1->isEnabled()) FileSaveAs1->trigger();
    });
    commands.bind(Command::Sp05, [this] {
        // With no pages open, only the message appears and the current tab is left as it is.
        if (pages_->pageCount() == 0) {
            pages_->showNoPictureMessage();
            return;
        }
        showImagesTab();
        runCommand(Command::Tbtn05Click);
    });
    commands.bind(Command::Sp10, [this] { Sp10Click(); });
    relay(Command::Sp11, [this] { captureCommands_->CaptureDesktop1Execute(); });
    commands.bind(Command::Sp12, [this] {
        captureCommands_->runAwayFromEdge([this] {
            showImagesTab();
            captureCommands_->CaptureArea1Execute();
        });
    });
    relay(Command::Sp13, [this] { captureCommands_->CaptureActive1Execute(); });
    commands.bind(Command::Sp14, [this] {
        captureCommands_->runAwayFromEdge([this] {
            showImagesTab();
            captureCommands_->CaptureObject1Execute();
        });
    });
    commands.bind(Command::ScrollCapture1Execute, [this] {
        captureCommands_->runAwayFromEdge([this] {
            showImagesTab();
            scrollCapture_->ScrollCapture1Execute();
        });
    });
    commands.bind(Command::Sp19, [this] { Sp19Click(); });
    commands.bind(Command::Sp20, [this] { FileExit1Execute(); });

    commands.bind(Command::OptionsMinimize1Execute, [this] { captureCommands_->OptionsMinimize1Execute(); });
    commands.bind(Command::OptionsAutomatic1Execute,
                  [this] { captureCommands_->OptionsAutomatic1Execute(); });
    commands.bind(Command::OptionsDelay1Execute, [this] { captureCommands_->OptionsDelay1Execute(); });
    commands.bind(Command::HelpAboutItemClick, [this] { HelpAboutItemClick(); });
    commands.bind(Command::Button4Click, [this] { Button4Click(); });
    commands.bind(Command::N11Click, [this] { N11Click(); });
}

// Builds five menus from menuLayout, where an empty entry becomes a separator. A command in the
// Sp01 button range takes its caption, key and status from buttonSpecs; any other command takes
// them from menuItemSpecs. A command found in neither is skipped.
void TFormMain::buildMenus() {
    QMenuBar* bar = menuBar();
    QHash<Command, const MenuItemSpec*> itemOf;
    for (const MenuItemSpec& spec : menuItemSpecs())
        itemOf.insert(spec.command, &spec);

    for (Menu m : {Menu::File, Menu::Capture, Menu::Options, Menu::Favourites, Menu::About}) {
        QMenu* menu = bar->addMenu(menuTitle(m));
        menu->setObjectName(menuTitle(m));
        menu->setStyleSheet(kFlatMenuStyle);
        connect(menu, &QMenu::hovered, this,
                [this](QAction* a) { setStatusHint(core::longHint(a->statusTip())); });
        connect(menu, &QMenu::aboutToHide, this, [this] { setStatusHint(QString()); });
        // Runs FileMenuOpened each time the File menu is about to appear.
        if (m == Menu::File)
            connect(menu, &QMenu::aboutToShow, this, [this] { runCommand(Command::FileMenuOpened); });
        for (const std::optional<Command>& entry : menuLayout(m)) {
            if (!entry) {
                menu->addSeparator();
                continue;
            }
            const Command command = *entry;
            QAction* action = nullptr;
            const int buttonIndex = static_cast<int>(command) - static_cast<int>(Command::Sp01);
            if (buttonIndex >= 0 && buttonIndex < buttonSpecs().size()) {
                const ButtonSpec& b = buttonSpecs()[buttonIndex];
                // Save As reuses the action made in buildCommands, so the menu entry is the same
                // object the workspace receives; every other entry gets a new action.
                action = command == Command::Sp04 ? FileSaveAs1 : new QAction(this);
                action->setText(b.menuCaption);
                action->setShortcut(b.key);
                // Stored with a leading bar and passed through longHint, both on hover and when
                // eventFilter receives the status tip.
                action->setStatusTip(QLatin1Char('|') + b.status);
            } else if (const MenuItemSpec* item = itemOf.value(command)) {
                action = new QAction(item->caption, this);
                action->setShortcut(item->key);
                action->setStatusTip(QLatin1Char('|') + item->status);
            }
            if (!action) continue;
            const QString name = commandName(command);
            action->setObjectName(name);
            action->setIcon(menuPicture(command));
            action->setShortcutContext(Qt::WindowShortcut);
            // A held key runs its command once: every key of the table captures, opens a window or
            // flips a state, none of which should happen again per key repeat.
            action->setAutoRepeat(false);
            // Save As brings the images tab forward before its command runs; the Sp04 relay
            // triggers this same action.
            if (action == FileSaveAs1)
                connect(FileSaveAs1, &QAction::triggered, this, [this] {
                    showImagesTab();
                    runCommand(Command::FileSaveAs1Execute);
                });
            else
                connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
            menu->addAction(action);
            menuItems.insert(name, action);
        }
    }
    // Either lookup returns null if its entry is not in the menu layout.
    OptionsMinimize1 = menuItems.value(QStringLiteral("OptionsMinimize1Execute"));
    OptionsAutomatic1 = menuItems.value(QStringLiteral("OptionsAutomatic1Execute"));
    // The layout is expected to contain N21Click, whose entry becomes a check item.
    menuItems.value(QStringLiteral("N21Click"))->setCheckable(true);
}

void TFormMain::setStatusHint(const QString& text) {
    StatusBar1->setPanelText(0, text);
}

// A key counts when it maps to a toolbar button or equals a shortcut of an action with auto-repeat
// off. Every action built in buildMenus has auto-repeat off, so every menu shortcut qualifies.
// Each call scans all child actions.
bool TFormMain::isCommandKey(const QKeyEvent& key) const {
    if (buttonForKey(key.key(), key.modifiers()).button) return true;
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> all = findChildren<QAction*>();
    return std::any_of(all.begin(), all.end(), [&](const QAction* a) {
        return !a->autoRepeat() && a->shortcuts().contains(pressed);
    });
}

// Clicks the mapped button, so a key takes the same path as a mouse click, including the relay's
// tab switch. The consumed flag decides whether the key also passes on to the focused control.
bool TFormMain::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    const KeyDispatch d = buttonForKey(key, shift);
    if (!d.button) return false;
    if (QPushButton* b = button(commandName(*d.button))) b->click();
    return d.consumed;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys reach the window before its focused control; menu shortcuts were matched earlier.
        if (watched == windowHandle()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (FormKeyDown(key->key(), key->modifiers())) return true;
        }
        break;
    case QEvent::StatusTip:
        // Menu items and check boxes report their hint here; its status part goes to the first panel
        // instead of a status message that would cover all five panels.
        if (watched == this) {
            setStatusHint(core::longHint(static_cast<QStatusTipEvent*>(event)->tip()));
            return true;
        }
        break;
    case QEvent::Enter:
        // Only toolbar buttons are registered in hintOf_; entering one shows its long hint, and
        // leaving clears it.
        if (hintOf_.contains(watched)) setStatusHint(core::longHint(hintOf_.value(watched)));
        break;
    case QEvent::Leave:
        if (hintOf_.contains(watched)) setStatusHint(QString());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// FormShow and shownFirstTime run on the first show only; later shows, such as after minimising,
// skip them.
void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
        emit shownFirstTime();
    }
}

// Once quitting_ or endingForUpdate_ is set, a close goes through without prompts. Otherwise a
// refused FormCloseQuery keeps the window open, and acceptance leads to the exit save and the end
// of the event loop.
void TFormMain::closeEvent(QCloseEvent* event) {
    if (quitting_ || endingForUpdate_) {
        event->accept();
        return;
    }
    if (!shutdown_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// The save's result is not checked, so the program ends even when a step failed. quitting_ is set
// before exit, so any further close is accepted without asking again.
void TFormMain::FormClose() {
    shutdown_->SaveExitSettings();
    quitting_ = true;
    QCoreApplication::exit(0);
}

// Quits only when the user chose to end. Shutdown has already done the exit save on that path, so
// FormClose is not called.
void TFormMain::Sp10Click() {
    if (!shutdown_->Sp10Click()) return;
    quitting_ = true;
    QCoreApplication::exit(0);
}

// Mini mode hides the status bar and both launcher bars, then shrinks the window by the tab row's
// height, leaving the title, menu and toolbar. For example, a 586-pixel window whose tab row is
// 400 high becomes 186 high. SavedHeight brings the old height back on the return.
void TFormMain::Sp19Click() {
    if (MiniMode == 0) {
        SavedHeight = height();
        StatusBar1->hide();
        GrBar1->hide();
        GrBar2->hide();
        // Both layouts are activated now, so the space of the hidden bars already belongs to the
        // tab row before Panel1's height is read.
        centralWidget()->layout()->activate();
        layout()->activate();
        const int client = Panel1->height();
        // Clears the minimum height so the window can shrink below what the layout would otherwise
        // demand.
        setMinimumHeight(0);
        resize(width(), height() - client);
        buttons.value(QStringLiteral("Sp19"))->setText(QStringLiteral("전체모드"));
        MiniMode = 1;
    } else {
        // The old height is restored before the bars reappear, so they are laid out in the
        // full-size window.
        resize(width(), SavedHeight);
        StatusBar1->show();
        GrBar1->show();
        GrBar2->show();
        MiniMode = 0;
        buttons.value(QStringLiteral("Sp19"))->setText(QStringLiteral("미니모드"));
    }
}

// Runs modally and returns when the dialog closes.
void TFormMain::HelpAboutItemClick() {
    TAboutBox box(this);
    box.exec();
}

} // namespace app
