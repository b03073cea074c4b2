#pragma once

// Each feature area connects its commands to the main window in a file of its own, so the main window
// keeps only the layout and the command table. They run once, at the end of the main window's
// construction, in this order.
namespace app {

class TFormMain;

void bindWorkspaceCommands(TFormMain& form); // zoom, full-screen view, selection, crop, clipboard, open
void bindOverlayCommands(TFormMain& form);   // area and window overlays, hotkey capture from outside
void bindOutputCommands(TFormMain& form);    // saving, closing pages, batch save
void bindPrintCommands(TFormMain& form);     // printing, usage texts, program launchers
void bindWebCommands(TFormMain& form);       // whole-page capture, guide tab, favourites
void bindAddressBook(TFormMain& form);       // the address-book tab and its send buttons
void bindTextCommands(TFormMain& form);      // text recognition of pages and screen areas
void bindRecordCommands(TFormMain& form);    // screen recording

} // namespace app
