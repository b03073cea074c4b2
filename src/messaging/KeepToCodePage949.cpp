#include "messaging/KeepToCodePage949.h"

#include "core/MessagePort.h"
#include "platform/Cp949.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace messaging {

namespace {
constexpr char kTelling[] = "pixoraTellingCp949";
}

QString NotInCodePage949Message() {
    return QStringLiteral(
        "앗! 한글 완성형(코드 페이지 949)에 없는 글자는 쓸 수 없습니다..!\n\r \n\r그 글자는 "
        "넣지 않았습니다. 다른 글자로 바꾸어 쓰십시오.");
}

void KeepToCodePage949(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (platform::cp949::canEncode(text)) return;
        // Whole characters (a surrogate pair is one) are kept or dropped; the caret stays after what
        // was typed.
        QString kept;
        int caret = edit->cursorPosition();
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            if (platform::cp949::canEncode(character))
                kept += character;
            else if (i < edit->cursorPosition())
                caret -= int(length);
            i += length;
        }
        edit->setText(kept);
        edit->setCursorPosition(std::clamp(caret, 0, int(kept.size())));
        // Told once the edit is over (so the box is not in the middle of a key when the message shows),
        // and once for all the characters of one paste or burst of keys.
        if (edit->property(kTelling).toBool()) return;
        edit->setProperty(kTelling, true);
        QTimer::singleShot(0, edit, [box = QPointer<QLineEdit>(edit)] {
            if (!box) return;
            core::showMessage(box->window(), NotInCodePage949Message());
            if (box) box->setProperty(kTelling, false);
        });
    });
}

} // namespace messaging
