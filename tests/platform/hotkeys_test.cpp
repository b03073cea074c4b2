/*
 * Exercises the global hotkeys from createGlobalHotkeys on X11. xdotool types the keys and the
 * pressed signal is counted with QSignalSpy. A SecondClient competes for the same keys, so the
 * tests can check refusal when another program holds a key and check that keys are handed back on
 * release() or destruction. The null implementation must refuse every key.
 */
#include "PlatformTestSupport.h"
#include "SecondClient.h"

#include "platform/NullPlatform.h"
#include "platform/Platform.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keysyms handed to SecondClient::grabKey, which works in X keysyms rather than Qt keys.
constexpr unsigned kKeysymF11 = 0xffc8;
constexpr unsigned kKeysymEscape = 0xff1b;

void xdotool(const QStringList& arguments) {
    // Blocks until xdotool exits; its exit status is ignored.
    QProcess::execute("xdotool", arguments);
}

class HotkeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_X11();
        hotkeys = platform::createGlobalHotkeys();
    }
    std::unique_ptr<platform::GlobalHotkeys> hotkeys;
};

// Caps Lock and Num Lock change the modifier state the server sees; the keys must arrive anyway.
TEST_F(HotkeysTest, PressesArriveInEveryLockState) {
    ASSERT_TRUE(hotkeys->grab(Qt::Key_F11));
    ASSERT_TRUE(hotkeys->grab(Qt::Key_Escape));
    QSignalSpy spy(hotkeys.get(), &platform::GlobalHotkeys::pressed);
    // Each set of locks is toggled on before the presses and toggled off again after them by the
    // same key, so the next state starts with all locks off.
    const QList<QStringList> lockStates = {{}, {"Caps_Lock"}, {"Num_Lock"}, {"Caps_Lock", "Num_Lock"}};
    for (const QStringList& locks : lockStates) {
        for (const QString& lock : locks)
            xdotool({"key", lock});
        spy.clear();
        xdotool({"key", "F11"});
        xdotool({"key", "Escape"});
        // Waits for at least two signals, and the order is checked only when exactly two came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.size() >= 2; }, 3000)) << locks.join('+').toStdString();
        if (spy.size() == 2) {
            EXPECT_EQ(spy.at(0).at(0).value<Qt::Key>(), Qt::Key_F11);
            EXPECT_EQ(spy.at(1).at(0).value<Qt::Key>(), Qt::Key_Escape);
        }
        for (const QString& lock : locks)
            xdotool({"key", lock});
    }
}

TEST_F(HotkeysTest, KeysWithOtherModifiersAreLeftAlone) {
    ASSERT_TRUE(hotkeys->grab(Qt::Key_F11));
    QSignalSpy spy(hotkeys.get(), &platform::GlobalHotkeys::pressed);
    // The 200 ms wait gives any wrongly caught press time to arrive as a signal.
    xdotool({"key", "shift+F11", "ctrl+F11"});
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 0);
}

TEST_F(HotkeysTest, KeyHeldByAnotherProgramIsReported) {
    SecondClient other;
    ASSERT_TRUE(other.grabKey(kKeysymF11));
    // F11 already belongs to the other client, so this grab fails, while Escape is unaffected and
    // is the only key listed afterwards.
    EXPECT_FALSE(hotkeys->grab(Qt::Key_F11));
    EXPECT_TRUE(hotkeys->grab(Qt::Key_Escape));
    EXPECT_EQ(hotkeys->grabbedKeys(), QList<Qt::Key>{Qt::Key_Escape});
}

TEST_F(HotkeysTest, ReleaseAndDestructionGiveTheKeysBack) {
    ASSERT_TRUE(hotkeys->grab(Qt::Key_F11));
    ASSERT_TRUE(hotkeys->grab(Qt::Key_Escape));
    {
        SecondClient other;
        // Fails because this process holds F11. The scope ends at once, so the destructor's ungrab
        // leaves nothing behind for the later checks.
        EXPECT_FALSE(other.grabKey(kKeysymF11));
    }
    QSignalSpy spy(hotkeys.get(), &platform::GlobalHotkeys::pressed);
    hotkeys->release();
    EXPECT_TRUE(hotkeys->grabbedKeys().isEmpty());
    xdotool({"key", "F11"});
    QTest::qWait(200);
    EXPECT_EQ(spy.size(), 0);
    {
        SecondClient other;
        // After release() the key is free, so another program can take it.
        EXPECT_TRUE(other.grabKey(kKeysymF11));
    }

    ASSERT_TRUE(hotkeys->grab(Qt::Key_Escape));
    // Destroying the object must give back keys grabbed since the last release(), so Escape
    // becomes free too.
    hotkeys.reset();
    SecondClient other;
    EXPECT_TRUE(other.grabKey(kKeysymEscape));
}

TEST_F(HotkeysTest, KeysOutsideTheSupportedSetAreRefused) {
    EXPECT_FALSE(hotkeys->grab(Qt::Key_A));
    EXPECT_FALSE(hotkeys->grab(Qt::Key_Return));
    EXPECT_TRUE(hotkeys->grabbedKeys().isEmpty());
}

TEST(NullHotkeys, GrabNothing) {
    platform::NullGlobalHotkeys hotkeys;
    EXPECT_FALSE(hotkeys.grab(Qt::Key_F11));
    EXPECT_TRUE(hotkeys.grabbedKeys().isEmpty());
}

} // namespace
