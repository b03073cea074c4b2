#pragma once

#include <QString>
#include <QStringList>

namespace cli {

// What the command line asks for.
struct CaptureOptions {
    enum class Mode { Screen, Window, Area, Pick, Scroll };
    enum class Action { Capture, Help, Version, KeepClipboard, RecogniseFile, Error };

    Action action = Action::Capture;
    Mode mode = Mode::Screen;
    int delayMs = 0;
    bool pointer = false;
    QString output;        // empty: a date-stamped name in the picture folder
    bool toStdout = false; // "--output -"
    bool clipboard = false;
    int quality = 90;
    QString appDir;       // "--app-dir", empty when not given
    bool text = false;    // "--text": print the text read from the capture instead of saving a file
    QString textFile;     // "--text FILE": the picture file whose text is printed
    QString error;        // Action::Error: what was wrong, one line
    quint64 windowId = 0; // "--window XID" of a scrolling capture; zero: the window the user clicks

    // "--record MODE": a recording (Screen, Area or Window) instead of a picture.
    bool record = false;
    int durationMs = 0; // "--duration S"; zero: until stopped
    int fps = 30;       // "--fps N"
};

constexpr int kMaxDelayMs = 600000;

// True when the arguments ask for the command-line path (capture, help, version) rather than
// the program's window.
bool isCommandLineCall(const QStringList& arguments);

// Reads GNU-style options ("--delay 500" or "--delay=500"); arguments[0] is the program.
CaptureOptions parseOptions(const QStringList& arguments);

QString helpText();
QString versionText();

} // namespace cli
