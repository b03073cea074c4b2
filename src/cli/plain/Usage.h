#pragma once

#include <string>
#include <vector>

// What the `pixora` command accepts, said once in Korean and English. The --help text, the manual
// pages pixora(1) in both languages and the shell completions are all made from these tables, so
// none of them can name an option the others lack.
namespace cli::usage {

enum class Language { Korean, English };

// One text in both languages (UTF-8). Several lines are separated by '\n'.
struct Text {
    const char* ko;
    const char* en;
    const char* in(Language language) const { return language == Language::Korean ? ko : en; }
};

// What a shell offers after an option.
enum class Value { None, Mode, RecordMode, Number, PictureFile, Folder };

struct Option {
    const char* name; // "--capture"
    Text argument;    // "방식" / "MODE"; empty texts for an option without a value
    Value value;
    Text description;
};

// A term and what it means: capture modes, exit statuses, files, environment, examples.
struct Entry {
    const char* term;
    Text description;
};

const std::vector<Option>& options();
const std::vector<Entry>& modes();       // of --capture
const std::vector<Entry>& recordModes(); // of --record
const std::vector<Entry>& exitStatuses();

// The text of `pixora --help` (Korean, like every message of the program).
std::string helpText();

// pixora(1) as a roff manual page. `libexecDir` is where pixora-cli and pixora-gui are installed.
std::string manualPage(Language language, const std::string& version, const std::string& date,
                       const std::string& libexecDir);

// Completion scripts: bash (for bash-completion's folder) and zsh (the function file `_pixora`).
std::string bashCompletion();
std::string zshCompletion();

} // namespace cli::usage
