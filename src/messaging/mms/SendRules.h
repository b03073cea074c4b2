#pragma once

#include "data/MessagingTables.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of an MMS send run that do not need the window: the message merged for one target, the
// reservation time, the count label of the targets and the limits the send records set.
namespace messaging::mms {

inline constexpr int kMessageLimitBytes = 2000;       // what the message box takes
inline constexpr int kMergedMessageLimitBytes = 2019; // the message buffer less its terminating zero
inline constexpr int kSubjectLimitBytes = 67;
inline constexpr int kCallbackLimitDigits = 30;
inline constexpr int kNameLimitBytes = 50;
inline constexpr int kHpLimitBytes = 30;
inline constexpr int kPathLimitBytes = 260;

// The name field of the merge list and its place holder in a message.
inline const QString kNamePlaceholder = QStringLiteral("[이름]");

// `message` with every "[이름]" replaced by `name` (exact, case-sensitive).
QString mergeName(const QString& message, const QString& name);

// "총자료수: 0" for the blank target row alone, else "총자료수: " + the row count + " ".
QString targetCountText(const QList<data::TargetRow>& targets);

// The longest start of `text` that takes at most `limit` code page 949 bytes. Never cuts a
// character in half (a surrogate pair stays whole).
QString leftBytes(const QString& text, int limit);

// The reservation field for `day` at `hour`:`minute` as the drop-down lists show them: empty (send at
// once) while either list still shows its title ("시", "분"); "yyyyMMddhhmm00" for a valid time;
// nothing when the typed hour or minute is not a time of day.
std::optional<QString> reserveTime(const QDate& day, const QString& hour, const QString& minute);

// What goes out in every message of a run.
struct Draft {
    QString subject;
    QString callbackDigits; // the callback number, digits only
    QString message;        // before the name merge
    QStringList images;     // full paths
};

// The first reason why `draft` cannot be sent to `targets` as the send records carry them: a text
// longer than its field or with a character code page 949 cannot write. The text names the field
// and, for a target, its row number and name. Nothing when every message fits.
std::optional<QString> limitProblem(const Draft& draft, const QList<data::TargetRow>& targets);

} // namespace messaging::mms
