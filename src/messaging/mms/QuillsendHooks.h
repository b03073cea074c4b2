#pragma once

#include <functional>

class QWidget;

namespace messaging::mms {

// What the MMS window takes from other areas of the program. Each may be left empty.
struct QuillsendHooks {
    // Makes the embedded browser of the service pages, a widget with a writable `url` property.
    std::function<QWidget*(QWidget* parent)> makeBrowser;
    // Shows usage text number `number` in the usage-text viewer, modally.
    std::function<void(int number)> showUsageText;
};

} // namespace messaging::mms
