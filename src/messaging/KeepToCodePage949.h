#pragma once

#include <QString>

class QLineEdit;

namespace messaging {

// The message that refuses characters outside code page 949.
QString NotInCodePage949Message();

// Keeps `edit` to characters of code page 949, as the tables and the messaging service take them:
// characters outside it that are typed or pasted are taken out again at once and the user is told,
// instead of their becoming "?" later.
void KeepToCodePage949(QLineEdit* edit);

} // namespace messaging
