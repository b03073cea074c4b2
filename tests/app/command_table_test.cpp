/*
 * Checks how function keys with modifiers map to the twenty toolbar buttons, and checks the static
 * table that names and labels those buttons. buttonForKey returns an optional button plus a
 * consumed flag, commandName turns the button into its "SpNN" name, and buttonSpecs holds each
 * button's name, caption and hint.
 */
#include "app/CommandTable.h"

#include <gtest/gtest.h>

using app::buttonForKey;

// One dispatch expectation: the key and modifiers, the button name expected (empty when no button
// should come back), and whether the key is reported as consumed.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers mods;
    const char* button;
    bool consumed;
};

// The rows expect plain F2..F11 to give Sp11..Sp20 unconsumed, Ctrl or Shift on F5 to still give
// Sp14, and Alt with F2..F11 to give Sp01..Sp10 consumed. Alt+Shift+F4 counts as Alt (Sp03). F1,
// F12 and Alt+A give nothing.
TEST(KeyDispatch, FunctionKeysPressTheTopButtons) {
    const KeyCase cases[] = {
        {Qt::Key_F2, Qt::NoModifier, "Sp11", false},
        {Qt::Key_F11, Qt::NoModifier, "Sp20", false},
        {Qt::Key_F10, Qt::NoModifier, "Sp19", false},
        {Qt::Key_F5, Qt::ControlModifier, "Sp14", false},
        {Qt::Key_F5, Qt::ShiftModifier, "Sp14", false},
        {Qt::Key_F2, Qt::AltModifier, "Sp01", true},
        {Qt::Key_F9, Qt::AltModifier, "Sp08", true},
        {Qt::Key_F10, Qt::AltModifier, "Sp09", true},
        {Qt::Key_F11, Qt::AltModifier, "Sp10", true},
        {Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier, "Sp03", true},
        {Qt::Key_F1, Qt::NoModifier, "", false},
        {Qt::Key_F12, Qt::NoModifier, "", false},
        {Qt::Key_A, Qt::AltModifier, "", false},
    };
    for (const KeyCase& c : cases) {
        const auto d = buttonForKey(c.key, c.mods);
        // A missing button becomes an empty QString, so it matches the "" rows. The key and
        // modifiers are streamed so a failure names its row.
        EXPECT_EQ(d.button ? app::commandName(*d.button) : QString(), QString::fromLatin1(c.button))
            << c.key << " " << c.mods;
        EXPECT_EQ(d.consumed, c.consumed) << c.key;
    }
}

TEST(CommandTableData, TwentyButtonsWithHintsJoinedByBar) {
    const auto& specs = app::buttonSpecs();
    ASSERT_EQ(specs.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(specs[i].name, QStringLiteral("Sp%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    // Index 3 is Sp04; its hint is two texts joined by "|".
    EXPECT_EQ(specs[3].hint(), "@F5: 그림파일로 개별 저장|캡쳐 이미지 그림파일로 개별 저장");
    EXPECT_EQ(specs[11].caption, "영역캡춰");
}
