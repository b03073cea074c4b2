#pragma once

namespace app {

// Copies the files that ship with the program (feature text, usage texts, guide pages, report
// templates) into AppDir when they are missing there. Files the user changed are left alone.
void installShippedFiles();

} // namespace app
