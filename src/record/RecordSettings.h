#pragma once

#include "record/plain/ClipWriter.h"

#include <QString>

namespace record {

// What the recording command asks and remembers, kept in the program's settings file (pixora.ini),
// section "Record". Odd values in the file fall back to the defaults.
struct RecordSettings {
    enum class Source { Screen, Area, Window };

    Source source = Source::Area;
    ClipFormat format = ClipFormat::Mp4;
    int fps = 30;
    ClipQuality quality = ClipQuality::Normal;
    bool pointer = true;   // draw the pointer
    bool clicks = false;   // a ring around the pointer while a button is down
    bool countdown = true; // three seconds before the first frame

    static RecordSettings read();
    // False when the file could not be written.
    bool write() const;
};

} // namespace record
