/*
 * Static tables describe the main window's commands: the twenty top-panel buttons, the menu items
 * without a button, each menu's order and title, and which F-keys press which button. Each table
 * is a function-local static built on first call and returned by reference, so callers may keep
 * the reference. CommandHandlers keeps one function and one bound flag per command in arrays
 * indexed by the enum value. It calls qFatal when a command is bound twice, rebound without a
 * binding, or run unbound.
 */
#include "app/CommandTable.h"

namespace app {

namespace {
QKeySequence alt(Qt::Key k) {
    return QKeySequence(Qt::ALT | k);
}
QKeySequence plain(Qt::Key k) {
    return QKeySequence(k);
}
} // namespace

const QVector<ButtonSpec>& buttonSpecs() {
    // Fields follow ButtonSpec: command, name, caption, tooltip, status, key, menu, menu caption,
    // showsImagesTab. Sp08, Sp09 and Sp19 have no key and no menu, so they are reached only by
    // their buttons and the key handler. The entries must stay in Sp01..Sp20 order.
    static const QVector<ButtonSpec> specs = {
        {Command::Sp01, "Sp01", "파일열기", "@F2: 파일 열기", "그림파일 불러오기", alt(Qt::Key_F2),
         Menu::File, "그림파일 열기", true},
        {Command::Sp02, "Sp02", "개별닫기", "@F3: 개별 창 닫기", "선택된 개별 창 닫기", alt(Qt::Key_F3),
         Menu::File, "개별 창 닫기", true},
        {Command::Sp03, "Sp03", "모두닫기", "@F4: 모든 창 닫기", "열려진 모든 창 닫기", alt(Qt::Key_F4),
         Menu::File, "모든 창 닫기", true},
        {Command::Sp04, "Sp04", "개별저장", "@F5: 그림파일로 개별 저장", "캡쳐 이미지 그림파일로 개별 저장",
         alt(Qt::Key_F5), Menu::File, "그림파일로 개별 저장", true},
        {Command::Sp05, "Sp05", "클립으로", "@F6: 클립보드로 복사", "캡쳐 이미지 클립보드로 복사",
         alt(Qt::Key_F6), Menu::File, "클립보드로 복사", true},
        {Command::Sp06, "Sp06", "클립에서", "@F7: 클립보드에서 가져오기", "클립보드로 복사된 이미지 가져오기",
         alt(Qt::Key_F7), Menu::File, "클립보드 가져오기", true},
        {Command::Sp07, "Sp07", "인쇄하기", "@F8: 인쇄하기", "캡쳐 이미지 인쇄하기", alt(Qt::Key_F8),
         Menu::Options, "리포트로 인쇄하기", true},
        {Command::Sp08,
         "Sp08",
         "음악감상",
         "@F9: 음악파일 선택과 연주",
         "음악파일들을 선택하여 연주",
         {},
         Menu::None,
         {},
         false},
        {Command::Sp09,
         "Sp09",
         "윈도탐색",
         "@F10: 윈도우탐색기 실행",
         "윈도우탐색기를 실행",
         {},
         Menu::None,
         {},
         false},
        {Command::Sp10, "Sp10", "바로종료", "@F11: 바로 종료", "이미지(들)을 저장하지 않고 바로 종료",
         alt(Qt::Key_F11), Menu::About, "바로 종료", false},
        {Command::Sp11, "Sp11", "전체캡쳐", "F2: 화면 전체 캡쳐", "윈도우 화면 전체 캡쳐", plain(Qt::Key_F2),
         Menu::Capture, "윈도우의 화면 전체", true},
        {Command::Sp12, "Sp12", "영역캡춰", "F3: 영역을 지정하여 캡쳐", "영역을 지정하여 캡쳐",
         plain(Qt::Key_F3), Menu::Capture, "영역을 지정하여", true},
        {Command::Sp13, "Sp13", "개별캡쳐", "F4: 개별 윈도우 캡쳐", "현재 활성화된 개별 윈도우 캡쳐",
         plain(Qt::Key_F4), Menu::Capture, "활성화된 개별 윈도우", true},
        {Command::Sp14, "Sp14", "선택캡쳐", "F5: 윈도우를 클릭하여 캡쳐", "원하는 윈도우를 클릭하여 캡쳐",
         plain(Qt::Key_F5), Menu::Capture, "윈도우를 클릭하여", true},
        {Command::Sp15, "Sp15", "Web캡쳐", "F6: 익스플로러 도큐먼트 캡쳐", "현재 활성화된 인터넷 페이지 캡쳐",
         plain(Qt::Key_F6), Menu::Capture, "익스플로러 도큐먼트", true},
        {Command::Sp16, "Sp16", "Html캡쳐", "F7: HTML 파일을 열어서 캡쳐", "저장된 HTML 파일을 열어서 캡쳐",
         plain(Qt::Key_F7), Menu::Capture, "Html 파일 불러내어", true},
        {Command::Sp17, "Sp17", "외부캡쳐", "F8: 외부에서 핫키 캡쳐", "Pixora의 외부에서 핫키로 캡쳐",
         plain(Qt::Key_F8), Menu::Capture, "외부에서 핫키로 캡쳐", true},
        {Command::Sp18, "Sp18", "다시캡쳐", "F9: 캡쳐 영역 다시 캡쳐", "캡쳐된 이미지의 일부를 다시 캡쳐",
         plain(Qt::Key_F9), Menu::Capture, "캡쳐 영역 다시 캡쳐", true},
        {Command::Sp19,
         "Sp19",
         "미니모드",
         "F10: 메인화면 크기 토글",
         "메인화면을 미니모드로 하거나 전체모드로",
         {},
         Menu::None,
         {},
         false},
        {Command::Sp20, "Sp20", "작업종료", "F11: 프로그램 종료", "프로그램 종료", plain(Qt::Key_F11),
         Menu::About, "작업 종료", false},
    };
    return specs;
}

const QVector<MenuItemSpec>& menuItemSpecs() {
    // Fields follow MenuItemSpec: command, menu, caption, status, key. N21Click has no shortcut.
    static const QVector<MenuItemSpec> specs = {
        {Command::OptionsMinimize1Execute, Menu::Options, "최소화된 다음 나타나기",
         "프로그램 최소화 한 다음 나타나게", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
        {Command::OptionsAutomatic1Execute, Menu::Options, "최소화되지 않고  바로",
         "프로그램 그대로 있는 상태에서", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {Command::OptionsDelay1Execute, Menu::Options, "캡쳐 시점 설정", "캡쳐가 실행되는 시점 지정",
         QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {Command::FilePrintSetup1Execute, Menu::Options, "인쇄환경 설정하기", "프린터 인쇄환경",
         QKeySequence(Qt::ALT | Qt::Key_F1)},
        {Command::N21Click, Menu::Options, "리포트로 편집모드", "첵크되면 인쇄시 편집모드", {}},
        {Command::HelpAboutItemClick, Menu::About, "Veltrane 안내", "개발사의 안내입니다.",
         QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {Command::Button4Click, Menu::About, "Pixora 사용안내", "Pixora의 사용에 관한 사항을 안내합니다.",
         QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {Command::N11Click, Menu::About, "Pixora 기능소개", "Pixora 6.0 기능소개 및 주의사항",
         QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {Command::RecordScreen1Execute, Menu::Capture, "화면 녹화 (시작/중지)",
         "화면을 동영상(MP4, WebM, GIF)으로 녹화", QKeySequence(Qt::Key_F12)},
        {Command::ScrollCapture1Execute, Menu::Capture, "스크롤캡쳐",
         "창이나 영역을 끝까지 스크롤하며 한 장의 긴 그림으로 캡쳐", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
    };
    return specs;
}

const QVector<std::optional<Command>>& menuLayout(Menu menu) {
    using C = Command;
    // A disengaged optional stands for a separator in every layout below.
    static const std::optional<Command> sep;
    static const QVector<std::optional<Command>> file = {C::Sp01, C::Sp02, C::Sp03, C::Sp04,
                                                         sep,     C::Sp05, C::Sp06};
    // The capture menu also holds ScrollCapture1Execute and RecordScreen1Execute, which come from
    // menuItemSpecs rather than from the button table.
    static const QVector<std::optional<Command>> capture = {C::Sp11,
                                                            C::Sp12,
                                                            C::Sp13,
                                                            C::Sp14,
                                                            sep,
                                                            C::Sp15,
                                                            C::Sp16,
                                                            C::Sp17,
                                                            sep,
                                                            C::Sp18,
                                                            sep,
                                                            C::ScrollCapture1Execute,
                                                            C::RecordScreen1Execute};
    static const QVector<std::optional<Command>> options = {C::OptionsMinimize1Execute,
                                                            C::OptionsAutomatic1Execute,
                                                            C::OptionsDelay1Execute,
                                                            sep,
                                                            C::Sp07,
                                                            C::FilePrintSetup1Execute,
                                                            C::N21Click};
    static const QVector<std::optional<Command>> about = {
        C::HelpAboutItemClick, sep, C::Button4Click, C::N11Click, sep, C::Sp10, C::Sp20};
    // Favourites and None fall to the default branch and get this empty list.
    static const QVector<std::optional<Command>> none;
    switch (menu) {
    case Menu::File:
        return file;
    case Menu::Capture:
        return capture;
    case Menu::Options:
        return options;
    case Menu::About:
        return about;
    default:
        return none;
    }
}

// Returns the title shown on each menu; None yields an empty string.
QString menuTitle(Menu menu) {
    switch (menu) {
    case Menu::File:
        return QStringLiteral("파일관리");
    case Menu::Capture:
        return QStringLiteral("캡쳐하기");
    case Menu::Options:
        return QStringLiteral("환경설정");
    case Menu::Favourites:
        return QStringLiteral("즐겨찾기");
    case Menu::About:
        return QStringLiteral("PixoraVer6.07");
    case Menu::None:
        break;
    }
    return {};
}

KeyDispatch buttonForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only F2..F11 are handled, which relies on Qt's function-key codes being consecutive. F1, F12
    // and every other key give an empty result with consumed false.
    if (key < Qt::Key_F2 || key > Qt::Key_F11) return {};
    const int n = key - Qt::Key_F2; // 0..9
    // Alt+F5 gives n = 3, so it presses Sp04 and stops the key there. Plain or Shift+F5 gives n +
    // 10 = 13, which presses Sp14 and leaves consumed false.
    if (modifiers & Qt::AltModifier) return {buttonCommand(n), true};
    return {buttonCommand(n + 10), false};
}

QString commandName(Command command) {
    // Names are listed in the enum's order, because the enum value is the index into this array. A
    // command added to the enum needs its name at the same position.
    static const char* const names[kCommandCount] = {"Sp01",
                                                     "Sp02",
                                                     "Sp03",
                                                     "Sp04",
                                                     "Sp05",
                                                     "Sp06",
                                                     "Sp07",
                                                     "Sp08",
                                                     "Sp09",
                                                     "Sp10",
                                                     "Sp11",
                                                     "Sp12",
                                                     "Sp13",
                                                     "Sp14",
                                                     "Sp15",
                                                     "Sp16",
                                                     "Sp17",
                                                     "Sp18",
                                                     "Sp19",
                                                     "Sp20",
                                                     "OptionsMinimize1Execute",
                                                     "OptionsAutomatic1Execute",
                                                     "OptionsDelay1Execute",
                                                     "FilePrintSetup1Execute",
                                                     "N21Click",
                                                     "HelpAboutItemClick",
                                                     "Button4Click",
                                                     "N11Click",
                                                     "FileOpen1Execute",
                                                     "Tbtn05Click",
                                                     "Tbtn06Click",
                                                     "EditCrop1Execute",
                                                     "FileMenuOpened",
                                                     "FileSaveAs1Execute",
                                                     "FileClose1Execute",
                                                     "FileCloseAll1Execute",
                                                     "ExButton10_Click",
                                                     "EditMarks1Execute",
                                                     "TextExtract1Execute",
                                                     "AreaText1Execute",
                                                     "RecordScreen1Execute",
                                                     "ScrollCapture1Execute",
                                                     "History1Execute"};
    const int i = static_cast<int>(command);
    // A value outside 0..kCommandCount-1, such as Count, gives an empty string.
    return i >= 0 && i < kCommandCount ? QString::fromLatin1(names[i]) : QString();
}

void CommandHandlers::bind(Command command, std::function<void()> work) {
    // A second bind of the same command stops the program, naming the command.
    if (isBound(command)) qFatal("command %s is bound twice", qPrintable(commandName(command)));
    work_[index(command)] = std::move(work);
    bound_[index(command)] = true;
}

void CommandHandlers::rebind(Command command, std::function<void()> work) {
    // Rebinding only replaces an existing handler. The bound flag is already set, so it is left as
    // it is.
    if (!isBound(command)) qFatal("command %s was never bound", qPrintable(commandName(command)));
    work_[index(command)] = std::move(work);
}

void CommandHandlers::run(Command command) const {
    if (!isBound(command)) qFatal("command %s has no handler", qPrintable(commandName(command)));
    // A command bound to an empty function passes the check and does nothing.
    if (const auto& work = work_[index(command)]) work();
}

} // namespace app
