#include "web/WebEngineSetup.h"

#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

namespace web {

void prepareWebEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A hardware-composited page comes back black once it is taller than the largest texture.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) {
        if (!flags.isEmpty()) flags += ' ';
        flags += "--disable-gpu";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
}

} // namespace web
