#pragma once

namespace core {

// Makes the Windows font names the program's windows ask for ("굴림", "맑은 고딕", "돋움", "바탕") resolve to
// the Korean fonts of this system (the Nanum faces of fonts-nanum, then Noto CJK) where the system has no
// font of that name. Safe to call more than once.
void installKoreanFontSubstitutes();

} // namespace core
