/*
 * Defines the two "in use elsewhere" messages and maps each Table to its name in SQL and to the
 * message its refusals carry.
 */
#include "data/DataResult.h"

namespace data {

const QString kInUseAddressBookMessage = QStringLiteral(
    "앗! 다른 곳에서 사용중입니다..!\n\r휴대폰 MMS 작업시에는 Pixora를 2개 이상 실행하면 안됩니다.");

const QString kInUseMessagingMessage = QStringLiteral(
    "다른 곳에서 사용중입니다!\n\rMMS 를 위해서는 Pixora를 2번 이상 동시에 실행하면 안됩니다.!");

QString tableName(Table table) {
    switch (table) {
    case Table::Logic:
        return QStringLiteral("Logic");
    case Table::Mast:
        return QStringLiteral("Mast");
    case Table::Member:
        return QStringLiteral("Member");
    case Table::Member2:
        return QStringLiteral("Member2");
    case Table::MsgUsr:
        return QStringLiteral("MsgUsr");
    case Table::MsgMms:
        return QStringLiteral("MsgMms");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

const QString& inUseMessage(Table table) {
    switch (table) {
    case Table::Logic:
    case Table::Mast:
    case Table::Member:
        return kInUseAddressBookMessage;
    case Table::Member2:
    case Table::MsgUsr:
    case Table::MsgMms:
        // Member2, MsgUsr and MsgMms break out of the switch to the messaging message, and so does
        // any value outside the enum.
        break;
    }
    return kInUseMessagingMessage;
}

} // namespace data
