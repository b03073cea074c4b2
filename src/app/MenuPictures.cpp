/*
 * Maps commands to menu pictures in the resource folder :/menu. pictureName gives a base name, and
 * menuPicture turns that name into a resource path. Every command without a case, Sp08 and Sp09
 * among them, gets a null icon.
 */
#include "app/MenuPictures.h"

namespace app {

namespace {

// Returns a fixed base name for each listed command and nullptr for all others. A new menu command
// needs its own case here, or it shows no picture.
const char* pictureName(Command command) {
    switch (command) {
    case Command::Sp01:
        return "open";
    case Command::Sp02:
        return "close-page";
    case Command::Sp03:
        return "close-all";
    case Command::Sp04:
        return "save";
    case Command::Sp05:
        return "copy";
    case Command::Sp06:
        return "paste";
    case Command::Sp07:
        return "print";
    case Command::Sp10:
        return "quit-now";
    case Command::Sp11:
        return "capture-screen";
    case Command::Sp12:
        return "capture-area";
    case Command::Sp13:
        return "capture-window";
    case Command::Sp14:
        return "capture-pick";
    case Command::Sp15:
        return "capture-web";
    case Command::ScrollCapture1Execute:
        return "capture-scroll";
    case Command::Sp16:
        return "capture-html";
    case Command::Sp17:
        return "capture-hotkey";
    case Command::Sp18:
        return "recapture";
    case Command::RecordScreen1Execute:
        return "record";
    case Command::Sp20:
        return "exit";
    case Command::OptionsMinimize1Execute:
        return "minimize";
    case Command::OptionsAutomatic1Execute:
        return "capture-at-once";
    case Command::OptionsDelay1Execute:
        return "delay";
    case Command::FilePrintSetup1Execute:
        return "print-setup";
    case Command::N21Click:
        return "report-edit";
    case Command::HelpAboutItemClick:
        return "about";
    case Command::Button4Click:
        return "usage";
    case Command::N11Click:
        return "features";
    default:
        return nullptr;
    }
}

} // namespace

QIcon menuPicture(Command command) {
    const char* name = pictureName(command);
    // For example, Sp04 gives ":/menu/save.png". Only a null name is checked, so a name with no
    // matching resource still yields a QIcon built from that path.
    return name ? QIcon(QStringLiteral(":/menu/%1.png").arg(QLatin1String(name))) : QIcon();
}

} // namespace app
