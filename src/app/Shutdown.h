#pragma once

namespace app {

class TFormMain;

// The ends of the program: closing the main window with a save prompt per marked page, quitting at
// once, and the exit save of the settings and the local tables shared by both.
class Shutdown {
public:
    explicit Shutdown(TFormMain& form)
        : form_(form) {}

    // Asks about every page marked for saving, from the active page backwards, and closes each.
    // Returns false when the user cancelled or a page's save failed; that page and the pages not
    // yet visited stay open.
    bool FormCloseQuery();
    // Writes CapForm.ini, the option record, posts pending edits and checks the tables. A failing step
    // skips the rest; returns whether everything was saved.
    bool SaveExitSettings();
    // "바로 종료": one question, then the exit save and the end, without asking about pages.
    // Returns true when the user chose to end.
    bool Sp10Click();

private:
    // Runs the save command on the active page; false when the picture did not reach the disk
    // (the save command has told the user why). A save dialog the user cancelled counts as done.
    bool saveActivePage();

    TFormMain& form_;
};

} // namespace app
