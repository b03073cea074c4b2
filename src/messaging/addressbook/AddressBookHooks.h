#pragma once

#include <QString>

#include <functional>

namespace messaging::addressbook {

// Windows of other areas that the address book hands over to. Each may be left empty: the book's own
// work is done either way and the step that would show the window does nothing.
struct AddressBookHooks {
    // The progress window of deletions and transfers.
    std::function<void(int maximum)> progressStart;
    std::function<void(int position)> progressStep;
    std::function<void()> progressFinish;
    // Appends `logLine` to the MMS window's log and shows that window modally.
    std::function<void(const QString& logLine)> openMmsWindow;
    // Shows usage text number `number` in the usage-text viewer, modally.
    std::function<void(int number)> showUsageText;
};

} // namespace messaging::addressbook
