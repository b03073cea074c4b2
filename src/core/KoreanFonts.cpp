/*
 * Makes four Windows Korean font names resolve to the listed Korean faces, unless the system
 * already has that family.
 */
#include "core/KoreanFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace core {

void installKoreanFontSubstitutes() {
    const QStringList korean = {QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic"),
                                QStringLiteral("NanumSquare"), QStringLiteral("Noto Sans CJK KR")};
    for (const char* name : {"굴림", "맑은 고딕", "돋움", "바탕"}) {
        const QString family = QString::fromUtf8(name);
        // A family that already has substitutes is skipped, so a second call appends nothing.
        if (QFontDatabase::hasFamily(family) || !QFont::substitutes(family).isEmpty()) continue;
        QFont::insertSubstitutions(family, korean);
    }
}

} // namespace core
