#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace output {

// Which field the executable picker fills: 0 none, 1 graphics program 1, 2 graphics program 2,
// 3 the music player. Set by whoever shows the picker.
inline int PickerTarget = 0;

// AppDir/Imsi.bmp: the picture handed to a graphics program.
QString TempImageFile();

// Starts `program` with `arguments`, each one argument of its own (no shell, no quoting). A program
// that cannot be started gets a short message naming it. Returns true when it started.
bool launchProgram(QWidget* parent, const QString& program, const QStringList& arguments = {});

// The web address typed in the address window as an http or https URL; a bare host name (with or
// without a path or port) gets "http://". Anything else — local paths, file:, other schemes,
// programs — gives an invalid URL.
QUrl webAddressFor(const QString& typed);

// Opens the user's home folder in the desktop's file manager; a short message when none could be
// started.
void openFileManager(QWidget* parent);

} // namespace output
