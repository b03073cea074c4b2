/*
 * Holds the option table and its companion lists (modes, exit statuses, environment, files,
 * examples), each built once in a function-local static. It renders them in four forms: Korean
 * --help text, a roff manual page in either language, a bash completion script and a zsh
 * completion script. Every renderer walks the same tables, so an option or mode added to
 * options(), modes() or recordModes() changes all four outputs together. Helpers measure the
 * terminal columns of UTF-8 text, wrap it, and escape it for roff and zsh.
 */
#include "cli/plain/Usage.h"

#include <cstdint>

namespace cli::usage {

// This order is the order of the help text, of the manual's OPTIONS section and of both completion
// lists. `value` decides the kind of completion and whether modes are listed, and an argument
// whose English text starts with '[' marks an optional value.
const std::vector<Option>& options() {
    static const std::vector<Option> list = {
        {"--capture",
         {"방식", "MODE"},
         Value::Mode,
         {"창을 띄우지 않고 한 장을 캡쳐하여 저장하고 끝냄. 방식은 다음 중 하나:",
          "Take one picture without opening the window, save it and end. MODE is one of:"}},
        {"--record",
         {"방식", "MODE"},
         Value::RecordMode,
         {"화면을 동영상으로 녹화함. Ctrl+C(SIGINT)나 SIGTERM을 받으면 그때까지 녹화한 것을 완전한 "
          "파일로 마치고 끝냄. 방식은 다음 중 하나:",
          "Record the screen as a video. On Ctrl+C (SIGINT) or SIGTERM the recording so far is finished "
          "as a complete file and the command ends. MODE is one of:"}},
        {"--duration",
         {"초", "SECONDS"},
         Value::Number,
         {"녹화: 이 시간만큼 녹화하고 끝냄 (0 초과 86400 이하; 없으면 멈출 때까지)",
          "Recording: stop after this many seconds (over 0, at most 86400; without it, until stopped)."}},
        {"--fps",
         {"N", "N"},
         Value::Number,
         {"녹화: 초당 장면 수 10~60 (기본 30, GIF는 50까지)",
          "Recording: frames per second, 10 to 60 (default 30, GIF at most 50)."}},
        {"--delay",
         {"MS", "MS"},
         Value::Number,
         {"화면을 읽기 전에 MS 밀리초 기다림 (0~600000, 기본 0)",
          "Wait MS milliseconds before reading the screen (0 to 600000, default 0)."}},
        {"--window",
         {"XID", "XID"},
         Value::Number,
         {"scroll: 스크롤할 창의 번호 (0x로 시작하면 16진수); 없으면 클릭한 창",
          "scroll: the window to scroll, by its id (hexadecimal after 0x); without it, the window clicked."}},
        {"--pointer",
         {"", ""},
         Value::None,
         {"마우스 포인터도 그려 넣음 (screen, window)",
          "Draw the mouse pointer into the picture (screen and window only)."}},
        {"--output",
         {"파일|-", "FILE|-"},
         Value::PictureFile,
         {"저장할 파일; 형식은 확장자가 정함 (.png, .jpg, .jpeg, .bmp, 대소문자 무관). 있던 파일은 "
          "저장이 끝난 뒤에 한 번에 바뀜. '-'이면 PNG를 표준 출력으로 씀. --output이 없으면 그림 "
          "폴더에 날짜-시간 이름의 .png로 저장. 녹화는 .mp4 (H.264), .webm (VP9), .gif; 없으면 "
          "캡쳐동영상 폴더에 날짜-시간 이름의 .mp4로 저장",
          "The file to write; its extension decides the format (.png, .jpg, .jpeg, .bmp, in any "
          "case). An existing file is replaced in one step once the new one is complete. '-' writes "
          "PNG to standard output. Without --output the picture goes to the picture folder under a "
          "date-stamped .png name. A recording is written as .mp4 (H.264), .webm (VP9) or .gif; "
          "without --output it goes to the video folder under a date-stamped .mp4 name."}},
        {"--clipboard",
         {"", ""},
         Value::None,
         {"클립보드에도 복사함 (다른 프로그램이 클립보드를 가져갈 때까지 작은 프로세스가 남아 "
          "내용을 지킴)",
          "Also copy the picture to the clipboard; a small background process keeps it there until "
          "another program takes the clipboard."}},
        {"--quality",
         {"N", "N"},
         Value::Number,
         {"JPEG 품질 1~100 (기본 90)", "JPEG quality, 1 to 100 (default 90)."}},
        {"--text",
         {"[그림파일]", "[PICTURE]"},
         Value::PictureFile,
         {"글자를 읽어 표준 출력으로 씀: --capture와 함께면 캡쳐한 화면의 글자 (--output이 있을 때만 "
          "그림도 저장), 그림파일을 주면 그 그림(.png, .jpg, .bmp 등)의 글자",
          "Recognise text and write it to standard output: with --capture the text of the captured "
          "screen (the picture is saved only with --output); given a PICTURE, the text of that picture "
          "(.png, .jpg, .bmp and others)."}},
        {"--app-dir",
         {"폴더", "DIR"},
         Value::Folder,
         {"프로그램의 파일(설정, 표, 그림)을 둘 폴더 (창에도, 캡쳐에도)",
          "The folder for the program's files (settings, tables, pictures), for the window and for "
          "captures alike."}},
        {"--help", {"", ""}, Value::None, {"이 도움말을 보이고 끝냄", "Show this help and end."}},
        {"--version", {"", ""}, Value::None, {"버전 정보를 보이고 끝냄", "Show the version and end."}},
    };
    return list;
}

// Listed under --capture in the help and the manual, and offered after --capture in both
// completions.
const std::vector<Entry>& modes() {
    static const std::vector<Entry> list = {
        {"screen", {"주 모니터의 화면 전체 (F2와 같음)", "the whole primary screen (as F2 in the window)"}},
        {"window", {"활성화된 창, 테두리 포함 (F4와 같음)", "the active window with its frame (as F4)"}},
        {"area",
         {"영역을 끌어 지정하여 (F3과 같음)", "an area dragged on a frozen copy of the screen (as F3)"}},
        {"pick", {"윈도우를 클릭하여 (F5와 같음)", "the window clicked with the mouse (as F5)"}},
        {"scroll",
         {"창을 끝까지 스크롤하며 한 장의 긴 그림으로 (스크롤캡쳐)",
          "a window scrolled to its end, as one tall picture (scrolling capture)"}},
    };
    return list;
}

// The modes --record accepts; modesOf() picks this list for Value::RecordMode options.
const std::vector<Entry>& recordModes() {
    static const std::vector<Entry> list = {
        {"screen", {"주 모니터의 화면 전체", "the whole primary screen"}},
        {"area",
         {"영역을 끌어 지정하여 (F3과 같음)", "an area dragged on a frozen copy of the screen (as F3)"}},
        {"window", {"활성화된 창, 테두리 포함", "the active window with its frame"}},
    };
    return list;
}

// The terms are plain numbers, so the manual sets them without bold.
const std::vector<Entry>& exitStatuses() {
    static const std::vector<Entry> list = {
        {"0",
         {"파일이 디스크에 완전히 저장됨 (창은 정상 종료)",
          "The picture is complete on disk (the window: it ended normally)."}},
        {"1",
         {"캡쳐나 저장 실패, 또는 디스플레이에 연결할 수 없음 (표준 오류에 한 줄로 이유를 씀; "
          "있던 파일은 그대로 남음)",
          "The capture or the file failed, or no display could be reached (one line on standard "
          "error says why; an existing file is left as it was)."}},
        {"2",
         {"잘못된 사용법 (알 수 없는 옵션, 잘못된 값)", "Wrong usage (an unknown option, a wrong value)."}},
        {"127",
         {"함께 설치된 pixora-cli나 pixora-gui를 찾을 수 없음",
          "pixora-cli or pixora-gui, installed with pixora, cannot be found."}},
    };
    return list;
}

namespace {

// The one-line summary after "pixora \-" in the manual's NAME section.
const Text kSummary = {"화면을 캡쳐하여 그림 페이지나 그림파일로 만듦",
                       "capture the screen into picture pages or picture files"};

// Used only by the manual's DESCRIPTION section; helpText() writes its own shorter Korean
// introduction.
const std::vector<Text>& descriptionParagraphs() {
    static const std::vector<Text> list = {
        {"Pixora는 한국어로 된 화면캡쳐 작업 프로그램입니다. 옵션 없이(또는 --app-dir만 주고) "
         "실행하면 프로그램 창을 띄웁니다. 창에서 캡쳐한 그림은 이미지 페이지가 되어 확대, 자르기, "
         "표시 넣기, 클립보드 복사, 인쇄를 하고 그림파일로 저장합니다.",
         "Pixora is a screen-capture workstation with a Korean user interface. Without options (or "
         "with --app-dir alone) it opens its window, where every capture becomes an image page that "
         "can be zoomed, cropped, marked up, copied, printed and saved as a picture file."},
        {"--capture를 주면 창을 띄우지 않고 한 장을 캡쳐하여 저장하고 끝내고, --record를 주면 화면을 "
         "동영상으로 녹화합니다. 모든 메시지는 "
         "표준 오류에 \"pixora: \"로 시작하는 한 줄로 씁니다.",
         "With --capture it takes one picture without opening the window, saves it and ends; with "
         "--record it records the screen as a video. Every "
         "message is one line on standard error beginning with \"pixora: \"."},
    };
    return list;
}

// The manual's ENVIRONMENT section, with the variable names set in bold.
const std::vector<Entry>& environment() {
    static const std::vector<Entry> list = {
        {"DISPLAY",
         {"캡쳐할 X 디스플레이. 없거나 연결할 수 없으면 상태 1로 끝냄.",
          "The X display to capture. Without one, or when it cannot be reached, pixora "
          "ends with status 1."}},
        {"XDG_DATA_HOME",
         {"설치된 프로그램은 파일을 $XDG_DATA_HOME/pixora (기본 ~/.local/share/pixora)에 둠.",
          "An installed program keeps its files in $XDG_DATA_HOME/pixora (by default "
          "~/.local/share/pixora)."}},
        {"WAYLAND_DISPLAY",
         {"Wayland 데스크톱에서는 화면을 데스크톱의 스크린샷 포털로 읽음.",
          "On a Wayland desktop the screen is read through the desktop's screenshot "
          "portal."}},
    };
    return list;
}

// Terms relative to the program's folder, except the last entries, which name installed programs.
const std::vector<Entry>& files() {
    // The first entry is printed before the manual's note on AppDir and the rest after it, so the
    // AppDir folder must stay first.
    static const std::vector<Entry> list = {
        {"$XDG_DATA_HOME/pixora/",
         {"설치된 프로그램의 폴더(AppDir). 아래의 파일이 모두 여기에 있음. --app-dir로 다른 폴더를 "
          "정할 수 있고, 빌드 폴더에서 실행한 프로그램은 자기 폴더를 씀.",
          "The folder of an installed program (AppDir); every file below lives there. --app-dir "
          "chooses another folder; a program run from its build folder uses its own folder."}},
        {"pixora.ini",
         {"프로그램 설정 (제작사 사이트 주소, [Messaging]의 메시지 게이트웨이 주소 등)",
          "The program's settings (the maker's site address, the messaging gateways in "
          "[Messaging], and more)."}},
        {"CapForm.ini",
         {"창 크기, 그래픽 프로그램과 음악 플레이어 경로",
          "The window size, the graphics programs and the music player."}},
        {"Folder.ini", {"마지막으로 한꺼번에 저장한 폴더 이름", "The folder name of the last batch save."}},
        {"Data/Pixora.db",
         {"옵션 표, 주소록, 발송 대상, 메시지 계정과 문구 (SQLite)",
          "The option table, the address book, the send targets, the messaging account "
          "and the message templates (SQLite)."}},
        {"개별저장/캡쳐이미지/",
         {"하나씩 저장한 그림과 --output 없이 캡쳐한 그림",
          "Pictures saved one by one, and captures without --output."}},
        {"개별저장/캡쳐텍스트/", {"저장한 웹 페이지 글", "Saved texts of web pages."}},
        {"개별저장/캡쳐동영상/", {"--output 없이 녹화한 동영상", "Recordings without --output."}},
        {"FolderList.txt",
         {"한꺼번에 저장할 폴더 이름들; 그림은 폴더이름/날짜-시간/0001.jpg부터 저장됨",
          "The folder names of batch saves; the pictures go to "
          "FOLDER/DATE-STAMP/0001.jpg and on."}},
    };
    return list;
}

// Each term is a command line printed verbatim, in no-fill mode and with minus signs, after its
// description paragraph.
const std::vector<Entry>& examples() {
    static const std::vector<Entry> list = {
        {"pixora", {"프로그램 창을 띄움", "Open the window."}},
        {"pixora --capture screen --output shot.png",
         {"화면 전체를 shot.png로 저장", "Save the whole screen as shot.png."}},
        {"pixora --capture window --delay 3000 --clipboard --output w.jpg --quality 80",
         {"3초 뒤 활성화된 창을 JPEG(품질 80)로 저장하고 클립보드에도 복사",
          "After 3 seconds save the active window as JPEG (quality 80) and copy it to the clipboard."}},
        {"pixora --capture area --output - > area.png",
         {"끌어 지정한 영역을 표준 출력으로 씀", "Write a dragged area to standard output."}},
        {"pixora --app-dir ~/pixora-work",
         {"다른 폴더의 설정과 그림으로 창을 띄움",
          "Open the window with the settings and pictures of another folder."}},
    };
    return list;
}

// Terminal columns of UTF-8 text: Hangul and other wide letters take two.
int columns(const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t code = lead;
        // Bytes below 0xC0 (ASCII or a stray continuation byte) count as one byte and one column
        // each.
        size_t length = 1;
        // The lead byte gives the length and its payload bits, and each continuation byte adds six
        // more. For U+AC00 (bytes EA B0 80), 0xEA gives length 3 and 0xA, then 0x2B0, then 0xAC00,
        // which is wide, so 2 columns.
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        }
        // Stops at the end of the text, so a sequence cut short is still counted without reading
        // past the end.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Hangul Jamo, the CJK and Hangul syllable blocks, compatibility ideographs and fullwidth
        // forms take two columns; everything else, including combining marks, takes one.
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFF00 && code <= 0xFF60);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

// `text` broken at blanks into lines of at most `width` columns (a longer word keeps its own line).
std::vector<std::string> wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Repeated spaces give empty words, which are skipped, so runs of blanks collapse to one.
        if (word.empty()) continue;
        if (!line.empty() && columns(line) + 1 + columns(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Descriptions start at column 21 and wrap at 58 columns, so wrapped lines end by column 79 unless
// a single word is longer.
constexpr int kTermColumns = 21; // option names, then their descriptions, in --help
constexpr int kHelpWidth = 79;

void addTerm(std::string& out, const std::string& term, const std::string& description, int indent) {
    std::string head = std::string(size_t(indent), ' ') + term;
    const std::vector<std::string> lines = wrapped(description, kHelpWidth - kTermColumns);
    // A head that would leave no blank before column 21 goes on its own line, and the description
    // starts on the next line.
    if (columns(head) + 1 > kTermColumns) {
        out += head + "\n";
        head.clear();
    }
    for (const std::string& line : lines) {
        out += head + std::string(size_t(kTermColumns - columns(head)), ' ') + line + "\n";
        head.clear();
    }
}

// "--delay" with "MS" gives "--delay MS"; a flag with an empty argument gives just its name.
std::string optionWithArgument(const Option& option, Language language) {
    const std::string argument = option.argument.in(language);
    return argument.empty() ? option.name : std::string(option.name) + " " + argument;
}

// The two ways of the command line: the option that names it and the options that go with it.
struct Synopsis {
    const char* command;
    // The option names printed in brackets after the command, in this order.
    std::vector<const char*> with;
};

// Each entry becomes one "or:" line in the help and one synopsis line in the manual; the last
// entry is the --text PICTURE form, without a capture.
const std::vector<Synopsis>& synopses() {
    static const std::vector<Synopsis> list = {
        {"--capture",
         {"--delay", "--window", "--pointer", "--output", "--clipboard", "--quality", "--text", "--app-dir"}},
        {"--record", {"--duration", "--fps", "--pointer", "--output", "--app-dir"}},
        {"--text", {"--app-dir"}},
    };
    return list;
}

// Finds an option by name, and an unknown name yields the first option. Every name in synopses()
// is in the table, so these lookups never reach the fallback.
const Option& option(const std::string& name) {
    for (const Option& o : options())
        if (name == o.name) return o;
    return options().front();
}

// An option whose value may be left out ("--text [PICTURE]") goes with the others by its name alone.
bool optionalValue(const Option& option) {
    return option.argument.en[0] == '[';
}

// In English terms the --record entry gives "pixora --record MODE [--duration SECONDS] [--fps N]
// [--pointer] [--output FILE|-] [--app-dir DIR]"; helpText() prints only the Korean form.
std::string synopsisLine(const Synopsis& synopsis, Language language) {
    std::string line = "pixora " + optionWithArgument(option(synopsis.command), language);
    for (const char* name : synopsis.with)
        line +=
            " [" +
            (optionalValue(option(name)) ? std::string(name) : optionWithArgument(option(name), language)) +
            "]";
    return line;
}

// Only the two mode-valued options have sub-lists, which are printed right under the option in
// both the help and the manual.
const std::vector<Entry>* modesOf(const Option& option) {
    if (option.value == Value::Mode) return &modes();
    if (option.value == Value::RecordMode) return &recordModes();
    return nullptr;
}

} // namespace

// Korean only. It writes a usage line, one line per synopsis and a short introduction, then every
// option with its modes and the exit statuses, all laid out by addTerm.
std::string helpText() {
    const Language ko = Language::Korean;
    std::string out = "사용법: pixora [--app-dir 폴더]\n";
    for (const Synopsis& synopsis : synopses())
        out += "  또는: " + synopsisLine(synopsis, ko) + "\n";
    out += "  또는: pixora --help | --version\n";
    out += "옵션 없이 실행하면 프로그램 창을 띄우고, --capture를 주면 창을 띄우지 않고\n"
           "화면을 캡쳐하여 그림파일로 저장하며, --record를 주면 화면을 녹화합니다.\n\n";
    for (const Option& option : options()) {
        addTerm(out, optionWithArgument(option, ko), option.description.ko, 2);
        // Modes use an empty term at indent 0, so each "name: description" starts at column 21,
        // under its option's text.
        if (const std::vector<Entry>* list = modesOf(option))
            for (const Entry& mode : *list)
                addTerm(out, "", std::string(mode.term) + ": " + mode.description.ko, 0);
    }
    out += "\n끝낼 때의 상태:\n";
    for (const Entry& status : exitStatuses())
        addTerm(out, status.term, status.description.ko, 2);
    out += "\n자세한 설명: man pixora\n";
    return out;
}

namespace {

// Text for roff: backslashes escaped, a line never starts with a control character, and an option
// named in the text ("--output") is written with minus signs and never hyphenated across lines.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    bool inOption = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '.' or a quote at the start of a line would be read as a request, so a zero-width \&
        // goes first.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        // An option may also begin right after '(' or a line break, as in "(--output".
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n' || text[i - 1] == '(';
        if (wordStart && text.compare(i, 2, "--") == 0) {
            out += "\\%";
            inOption = true;
        } else if (inOption && !(c == '-' || (c >= 'a' && c <= 'z'))) {
            inOption = false;
        }
        // A literal backslash is written as \e so that roff prints it rather than reading an
        // escape.
        if (c == '\\')
            out += "\\e";
        else if (inOption && c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// Command names, options and examples: every '-' is a minus sign, so a copied command works.
std::string roffCode(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// The section titles of the manual page, one set per language.
struct Headings {
    const char* name;
    const char* synopsis;
    const char* description;
    const char* options;
    const char* modes;
    const char* exitStatus;
    const char* environment;
    const char* files;
    const char* filesNote;
    const char* programs;
    const char* examples;
    const char* manual;
};

// Any language other than Korean gets the English set.
const Headings& headings(Language language) {
    static const Headings ko = {"이름",
                                "사용법",
                                "설명",
                                "옵션",
                                "방식",
                                "끝낼 때의 상태",
                                "환경 변수",
                                "파일",
                                "AppDir 안의 파일:",
                                "pixora가 넘겨주는 프로그램 (명령행 전체, 창)",
                                "보기",
                                "사용자 명령"};
    static const Headings en = {"NAME",
                                "SYNOPSIS",
                                "DESCRIPTION",
                                "OPTIONS",
                                "MODE",
                                "EXIT STATUS",
                                "ENVIRONMENT",
                                "FILES",
                                "Files inside AppDir:",
                                "The programs pixora hands over to (the whole command line, the window).",
                                "EXAMPLES",
                                "User Commands"};
    return language == Language::Korean ? ko : en;
}

// Each entry becomes a .TP paragraph. With `code` the term is bold and every '-' a minus sign;
// without it the term passes through roff().
void addTaggedParagraphs(std::string& out, const std::vector<Entry>& entries, Language language, bool code) {
    for (const Entry& entry : entries) {
        out += ".TP\n";
        out += std::string(code ? "\\fB" + roffCode(entry.term) + "\\fR" : roff(entry.term)) + "\n";
        out += roff(entry.description.in(language)) + "\n";
    }
}

} // namespace

std::string manualPage(Language language, const std::string& version, const std::string& date,
                       const std::string& libexecDir) {
    const Headings& h = headings(language);
    std::string out;
    // The output starts with .\", which roff treats as a comment, so this note never appears in
    // the page.
    out += ".\\\" Made by pixora-usage-files from the program's option table; edit that, not this file.\n";
    out += ".TH PIXORA 1 \"" + date + "\" \"Pixora " + version + "\" \"" + h.manual + "\"\n";
    out += ".SH \"" + std::string(h.name) + "\"\n";
    out += "pixora \\- " + roff(kSummary.in(language)) + "\n";

    out += ".SH \"" + std::string(h.synopsis) + "\"\n";
    // Folder-valued options (only --app-dir in the table) make up the first synopsis line.
    for (const Option& option : options())
        if (option.value == Value::Folder)
            out += ".B pixora\n[\\fB" + roffCode(option.name) + "\\fR \\fI" +
                   roff(option.argument.in(language)) + "\\fR]\n";
    for (const Synopsis& synopsis : synopses()) {
        // .br starts each further form on its own line, and the command's own argument is set in
        // italics.
        out += ".br\n.B pixora " + roffCode(synopsis.command) + "\n\\fI" +
               roff(option(synopsis.command).argument.in(language)) + "\\fR\n";
        for (const char* name : synopsis.with) {
            out += "[\\fB" + roffCode(name) + "\\fR";
            // Flags and options with an optional value show their bold name alone; the others add
            // the italic argument.
            if (*option(name).argument.en && !optionalValue(option(name)))
                out += " \\fI" + roff(option(name).argument.in(language)) + "\\fR";
            out += "]\n";
        }
    }
    out += ".br\n.B pixora\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n";

    out += ".SH \"" + std::string(h.description) + "\"\n";
    for (const Text& paragraph : descriptionParagraphs())
        out += ".PP\n" + roff(paragraph.in(language)) + "\n";

    out += ".SH \"" + std::string(h.options) + "\"\n";
    for (const Option& option : options()) {
        out += ".TP\n\\fB" + roffCode(option.name) + "\\fR";
        // The English argument decides whether any argument is printed, in either language.
        if (*option.argument.en) out += " \\fI" + roff(option.argument.in(language)) + "\\fR";
        out += "\n" + roff(option.description.in(language)) + "\n";
        if (const std::vector<Entry>* list = modesOf(option)) {
            // .RS and .RE indent the mode list under its option.
            out += ".RS\n";
            addTaggedParagraphs(out, *list, language, true);
            out += ".RE\n";
        }
    }

    out += ".SH \"" + std::string(h.exitStatus) + "\"\n";
    // The exit-status numbers go through roff() without bold; the variable names below are bold.
    addTaggedParagraphs(out, exitStatuses(), language, false);
    out += ".SH \"" + std::string(h.environment) + "\"\n";
    addTaggedParagraphs(out, environment(), language, true);

    out += ".SH \"" + std::string(h.files) + "\"\n";
    // The AppDir entry comes first, then the note paragraph, then the files inside it.
    addTaggedParagraphs(out, {files().front()}, language, true);
    out += ".PP\n" + roff(h.filesNote) + "\n";
    addTaggedParagraphs(out, std::vector<Entry>(files().begin() + 1, files().end()), language, true);
    // The helper programs are listed by the install path given in libexecDir, not from the table.
    out += ".TP\n\\fB" + roffCode(libexecDir + "/pixora-cli") + "\\fR, \\fB" +
           roffCode(libexecDir + "/pixora-gui") + "\\fR\n" + roff(h.programs) + "\n";

    out += ".SH \"" + std::string(h.examples) + "\"\n";
    for (const Entry& example : examples()) {
        out += ".PP\n" + roff(example.description.in(language)) + "\n";
        // .nf and .fi keep the example on one line, exactly as typed.
        out += ".RS\n.nf\n" + roffCode(example.term) + "\n.fi\n.RE\n";
    }
    return out;
}

namespace {

// `true` collects the options that take a value and `false` the flags; the completion word list
// puts the first group before the second.
std::string joinedNames(bool withArguments) {
    std::string out;
    for (const Option& option : options()) {
        if (withArguments != (option.value != Value::None)) continue;
        out += (out.empty() ? "" : " ") + std::string(option.name);
    }
    return out;
}

std::string modeNames(const std::vector<Entry>& list) {
    std::string out;
    for (const Entry& mode : list)
        out += (out.empty() ? "" : " ") + std::string(mode.term);
    return out;
}

// The names are joined with '|' to form one bash case pattern; for Value::Number that is
// --duration|--fps|--delay|--window|--quality.
std::string namesWithValue(Value value) {
    std::string out;
    for (const Option& option : options())
        if (option.value == value) out += (out.empty() ? "" : "|") + std::string(option.name);
    return out;
}

} // namespace

// The script completes an option's value from the word before the cursor, and otherwise offers all
// option names.
std::string bashCompletion() {
    std::string out;
    out += "# bash completion for pixora; made by pixora-usage-files from the program's option table.\n";
    // Offers '-' when the word is empty or '-', every directory, and the files whose lower-cased
    // name (${f,,}) ends in a picture or video extension.
    out += "_pixora_pictures() {\n"
           "    local f\n"
           "    COMPREPLY=()\n"
           "    [[ -z $1 || $1 == - ]] && COMPREPLY+=(-)\n"
           "    while IFS= read -r f; do\n"
           "        if [[ -d $f ]]; then COMPREPLY+=(\"$f\"); continue; fi\n"
           "        case ${f,,} in *.png | *.jpg | *.jpeg | *.bmp | *.mp4 | *.webm | *.gif) "
           "COMPREPLY+=(\"$f\") ;; esac\n"
           "    done < <(compgen -f -- \"$1\")\n"
           "    compopt -o filenames 2>/dev/null\n"
           "}\n\n";
    // Three branches handle '=': the cursor on the '=' itself, the cursor just after it, and the
    // whole "--name=value" in one word when '=' does not break words.
    out += "_pixora() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    # \"--capture=sc\" comes as three words when '=' breaks words, as it does by default.\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\n"
           "    elif [[ $prev == = ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    elif [[ $cur == --*=* ]]; then\n"
           "        prev=${cur%%=*}\n"
           "        cur=${cur#*=}\n"
           "    fi\n"
           "    case $prev in\n";
    // --capture completes from modes() and --record from recordModes().
    for (const Value value : {Value::Mode, Value::RecordMode})
        out += "    " + namesWithValue(value) + ")\n        COMPREPLY=($(compgen -W '" +
               modeNames(value == Value::Mode ? modes() : recordModes()) +
               "' -- \"$cur\"))\n        return ;;\n";
    out += "    " + namesWithValue(Value::PictureFile) +
           ")\n        _pixora_pictures \"$cur\"\n        return ;;\n";
    out += "    " + namesWithValue(Value::Folder) +
           ")\n        COMPREPLY=($(compgen -d -- \"$cur\"))\n        compopt -o filenames 2>/dev/null\n"
           "        return ;;\n";
    // Numbers have nothing to complete; returning here keeps the option names from being offered
    // as a value.
    out += "    " + namesWithValue(Value::Number) + ")\n        COMPREPLY=()\n        return ;;\n";
    out += "    esac\n";
    out +=
        "    COMPREPLY=($(compgen -W '" + joinedNames(true) + " " + joinedNames(false) + "' -- \"$cur\"))\n";
    out += "}\n";
    out += "complete -F _pixora pixora\n";
    return out;
}

namespace {

// A zsh option description: brackets and colons would end the field early.
std::string zshQuoted(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out;
}

// Cuts at the first '.', ';' or '(' and trims the trailing blanks, so the text of --delay becomes
// "Wait MS milliseconds before reading the screen".
std::string firstSentence(const std::string& text) {
    const size_t end = text.find_first_of(".;(");
    std::string out = end == std::string::npos ? text : text.substr(0, end);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

// Writes one _arguments spec per option, using the first clause of the English description as its
// help; every spec line ends with " \\" to continue the command.
std::string zshCompletion() {
    std::string out = "#compdef pixora\n";
    out += "# zsh completion for pixora; made by pixora-usage-files from the program's option table.\n";
    out += "_arguments -s -S \\\n";
    for (const Option& option : options()) {
        const std::string name = option.name;
        const std::string help = zshQuoted(firstSentence(option.description.en));
        switch (option.value) {
        case Value::None:
            out += "  '" + name + "[" + help + "]' \\\n";
            break;
        case Value::Mode:
        case Value::RecordMode:
            // Mode options list their modes as the choices for the value.
            out += "  '" + name + "=[" + help + "]:mode:(" +
                   modeNames(option.value == Value::Mode ? modes() : recordModes()) + ")' \\\n";
            break;
        case Value::Number:
            // A numeric value shows its argument name as a message, and the single-space action
            // offers no completions.
            out += "  '" + name + "=[" + help + "]:" + zshQuoted(option.argument.en) + ": ' \\\n";
            break;
        case Value::PictureFile:
            // The extra ':' marks the value as optional, as for --text [PICTURE]; the glob matches
            // the listed extensions in any case, and only plain files.
            out += "  '" + name + "=[" + help + "]:" + (optionalValue(option) ? ":" : "") +
                   "picture file:_files -g \"*.(#i)(png|jpg|jpeg|bmp|mp4|webm|gif)(-.)\"' \\\n";
            break;
        case Value::Folder:
            out += "  '" + name + "=[" + help + "]:folder:_files -/' \\\n";
            break;
        }
    }
    // Removes the continuation from the last spec so the command ends there; the table is not
    // empty, so there is always one to remove.
    out.erase(out.size() - 3); // the last " \\\n"
    out += "\n";
    return out;
}

} // namespace cli::usage
