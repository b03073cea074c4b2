/*
 * Checks an MMS draft against the send limits and formats the texts the send screen shows. Lengths
 * are counted in code page 949 bytes through byteLength. Each text is first checked with
 * canEncode, so a character outside that code page is reported as unsendable rather than
 * miscounted. limitProblem returns the first problem it finds as a ready message, or nothing when
 * the draft passes.
 */
#include "messaging/mms/SendRules.h"

#include "platform/Cp949.h"

namespace messaging::mms {

namespace {

using platform::cp949::byteLength;
using platform::cp949::canEncode;

QString tooLong(const QString& what, qsizetype limit, const QString& unit, qsizetype now) {
    return QStringLiteral("앗! %1 너무 깁니다..!\n\r \n\r%2 %3까지 보낼 수 있습니다 (지금 %4 %3).")
        .arg(what)
        .arg(limit)
        .arg(unit)
        .arg(now);
}

QString notWritable(const QString& what) {
    return QStringLiteral("앗! %1 보낼 수 없는 글자가 있습니다..!\n\r \n\r한글 완성형(코드 페이지 949)에 "
                          "없는 글자를 지우거나 바꾸십시오.")
        .arg(what);
}

QString targetLabel(int row, const data::TargetRow& target) {
    // row is the 1-based position shown to the user; the name is added only when the target has
    // one.
    return target.name.isEmpty() ? QStringLiteral("발송대상 %1 번째 자료의").arg(row)
                                 : QStringLiteral("발송대상 %1 번째 자료(%2)의").arg(row).arg(target.name);
}

} // namespace

QString mergeName(const QString& message, const QString& name) {
    // Works on a copy and replaces every occurrence of the placeholder, matching case exactly.
    QString merged = message;
    return merged.replace(kNamePlaceholder, name, Qt::CaseSensitive);
}

QString targetCountText(const QList<data::TargetRow>& targets) {
    // A single target with neither a phone number nor a fax number counts as no targets at all.
    if (targets.size() == 1 && targets[0].hp.isEmpty() && targets[0].fax.isEmpty())
        return QStringLiteral("총자료수: 0");
    return QStringLiteral("총자료수: %1 ").arg(targets.size());
}

QString leftBytes(const QString& text, int limit) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured as one character so that it is never split; a lone high
        // surrogate at the end is measured by itself.
        const qsizetype step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype width = byteLength(text.mid(i, step));
        // Stops before the first character that would pass the limit and never cuts inside one.
        // With widths 2, 1 and 2 and a limit of 4, the first two characters fit in 3 bytes and the
        // third would make 5, so two characters are returned.
        if (bytes + width > limit) break;
        bytes += width;
        i += step;
    }
    return text.left(i);
}

std::optional<QString> reserveTime(const QDate& day, const QString& hour, const QString& minute) {
    // An unchosen hour or minute means no reservation: the result is an empty string, which is
    // distinct from nullopt, the result for an invalid time.
    if (hour == QStringLiteral("시") || minute == QStringLiteral("분")) return QString();
    auto twoDigits = [](const QString& text, int most) -> std::optional<int> {
        // Exactly two digits are required, so "9" is refused and "09" is accepted.
        if (text.size() != 2 || !text[0].isDigit() || !text[1].isDigit()) return std::nullopt;
        const int value = text.toInt();
        return value <= most ? std::optional<int>(value) : std::nullopt;
    };
    if (!day.isValid() || !twoDigits(hour, 23) || !twoDigits(minute, 59)) return std::nullopt;
    // Gives fourteen characters: the eight-digit day, then hour, minute and zero seconds, so hour
    // 09 and minute 30 end in 093000.
    return day.toString(QStringLiteral("yyyyMMdd")) + hour + minute + QStringLiteral("00");
}

std::optional<QString> limitProblem(const Draft& draft, const QList<data::TargetRow>& targets) {
    if (!canEncode(draft.subject)) return notWritable(QStringLiteral("발신제목에"));
    if (byteLength(draft.subject) > kSubjectLimitBytes)
        return tooLong(QStringLiteral("발신제목이"), kSubjectLimitBytes, QStringLiteral("바이트"),
                       byteLength(draft.subject));
    if (draft.callbackDigits.size() > kCallbackLimitDigits)
        return tooLong(QStringLiteral("회신번호가"), kCallbackLimitDigits, QStringLiteral("자리"),
                       draft.callbackDigits.size());
    // Only encodability is checked here; the message length is checked per target after the name
    // is merged in.
    if (!canEncode(draft.message)) return notWritable(QStringLiteral("메시지에"));
    for (const QString& path : draft.images)
        if (!canEncode(path) || byteLength(path) > kPathLimitBytes)
            return QStringLiteral("앗! 이미지 파일의 경로를 보낼 수 없습니다..!\n\r \n\r%1\n\r \n\r경로가 "
                                  "%2 바이트보다 짧고 한글 완성형 글자만 쓰는 곳으로 옮기십시오.")
                .arg(path)
                .arg(kPathLimitBytes + 1);
    // Without the placeholder, every target measures the same unmerged message.
    const bool merges = draft.message.contains(kNamePlaceholder);
    for (int i = 0; i < targets.size(); ++i) {
        const data::TargetRow& target = targets[i];
        const QString label = targetLabel(i + 1, target);
        if (!canEncode(target.name) || !canEncode(target.hp)) return notWritable(label + QStringLiteral(" 이름이나 번호에"));
        if (byteLength(target.name) > kNameLimitBytes)
            return tooLong(label + QStringLiteral(" 이름이"), kNameLimitBytes, QStringLiteral("바이트"),
                           byteLength(target.name));
        if (byteLength(target.hp) > kHpLimitBytes)
            return tooLong(label + QStringLiteral(" 휴대폰번호가"), kHpLimitBytes, QStringLiteral("바이트"),
                           byteLength(target.hp));
        const qsizetype merged =
            byteLength(merges ? mergeName(draft.message, target.name) : draft.message);
        if (merged > kMergedMessageLimitBytes)
            return tooLong(label + QStringLiteral(" 메시지가 (이름을 넣은 뒤)"), kMergedMessageLimitBytes,
                           QStringLiteral("바이트"), merged);
    }
    return std::nullopt;
}

} // namespace messaging::mms
