// The full-screen viewer opened by a double-click on a page.
#include "WorkspaceFixture.h"
#include "workspace/TFullScreen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

using workspace::TFullScreen;

namespace {

// The window must be active before any test double-clicks its page.
struct FullScreen : Pages {
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Double-clicks the active picture and runs `inside` while the viewer is up. Returns whether a
    // viewer came up; one still open after `inside` is closed by force (and the test fails).
    bool doubleClickAndThen(const std::function<void(TFullScreen*)>& inside) {
        // `seen` is read as soon as mouseDClick returns. So the viewer has to come up and be
        // handled while the double-click is being delivered, with the 20 ms timer firing from
        // whatever event loop runs then.
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* viewer = qobject_cast<TFullScreen*>(QApplication::activeModalWidget());
            // The guard makes `inside` run only once, for the first viewer found.
            if (!viewer || seen) return;
            seen = true;
            poll.stop();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
            inside(viewer);
            if (viewer->isVisible()) {
                ADD_FAILURE() << "the viewer is still open";
                // Rejecting a viewer left open keeps the test from hanging on it.
                viewer->reject();
            }
        });
        poll.start();
        QTest::mouseDClick(image(), Qt::LeftButton, {}, {5, 5});
        return seen;
    }
};

} // namespace

TEST_F(FullScreen, ShowsThePictureCentredOnTopWithoutFrame) {
    const QImage picture = patternImage({200, 120});
    addPage(picture);
    const bool opened = doubleClickAndThen([&](TFullScreen* v) {
        EXPECT_TRUE(v->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(v->Image1->picture(), picture);
        EXPECT_FALSE(ws.Selecting) << "the double-click's press starts no band";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default arrow";
        const QRect viewport = v->ScrollBox1->viewport()->rect();
        // The viewport may be up to 2 pixels narrower than the screen's available width, to allow
        // for a border.
        EXPECT_GE(viewport.width(), v->screen()->availableGeometry().width() - 2);
        // A 200 by 120 picture is smaller than the viewport, so it is centred and there is nothing
        // to scroll horizontally.
        EXPECT_EQ(v->Image1->pictureRect().center(), viewport.center()) << "a smaller picture is centred";
        EXPECT_EQ(v->ScrollBox1->horizontalScrollBar()->maximum(), 0);
        const QImage shown = v->Image1->grab().toImage();
        const QPoint at = v->Image1->pictureRect().topLeft();
        // Masking with 0xffffff compares RGB only. Equal pixels at the same offset (17,9) from the
        // picture's corner show it is drawn unscaled.
        EXPECT_EQ(shown.pixel(at + QPoint(17, 9)) & 0xffffff, picture.pixel(17, 9) & 0xffffff) << "unscaled";
        QTest::keyClick(v, Qt::Key_Escape);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(image()->picture().image(), picture) << "the page's picture is not changed";
}

TEST_F(FullScreen, LargerPictureScrollsWhateverTheZoom) {
    addPage(patternImage({3000, 1600}));
    // The page is zoomed to 10, but the viewer ignores the zoom and shows 3000 by 1600.
    track->setValue(10);
    EXPECT_TRUE(doubleClickAndThen([&](TFullScreen* v) {
        EXPECT_EQ(v->Image1->picture().size(), QSize(3000, 1600)) << "shown at its natural size";
        EXPECT_GT(v->ScrollBox1->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(v->ScrollBox1->verticalScrollBar()->maximum(), 0);
        // A click closes the viewer, as the next test checks, so the helper finds it closed.
        QTest::mouseClick(v->Image1, Qt::LeftButton, {}, {40, 40});
    }));
}

TEST_F(FullScreen, OnlyCharacterKeysAndClicksClose) {
    addPage(solid(50, 50));
    EXPECT_TRUE(doubleClickAndThen([&](TFullScreen* v) {
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_F5, Qt::Key_F1, Qt::Key_Shift,
                            Qt::Key_Control, Qt::Key_PageDown, Qt::Key_Home}) {
            // Keys go to the window handle, so they arrive as the platform would deliver them.
            // None of these keys types a character.
            QTest::keyClick(v->windowHandle(), key);
            EXPECT_TRUE(v->isVisible()) << "key " << key;
        }
        QTest::keyClick(v->windowHandle(), Qt::Key_Escape);
    }));
    struct Closer {
        const char* name;
        std::function<void(TFullScreen*)> act;
    };
    // Each way of closing gets its own double-click and a fresh viewer.
    const Closer closers[] = {
        {"letter", [](TFullScreen* v) { QTest::keyClick(v->windowHandle(), Qt::Key_A); }},
        {"digit", [](TFullScreen* v) { QTest::keyClick(v->windowHandle(), Qt::Key_7); }},
        {"space", [](TFullScreen* v) { QTest::keyClick(v->windowHandle(), Qt::Key_Space); }},
        {"enter", [](TFullScreen* v) { QTest::keyClick(v->windowHandle(), Qt::Key_Return); }},
        {"backspace", [](TFullScreen* v) { QTest::keyClick(v->windowHandle(), Qt::Key_Backspace); }},
        {"click on the picture", [](TFullScreen* v) { QTest::mouseClick(v->Image1, Qt::LeftButton); }},
        {"click beside it",
         [](TFullScreen* v) {
             QTest::mouseClick(v->Image1, Qt::RightButton, {}, {2, 2});
         }},
    };
    for (const Closer& c : closers) {
        bool closed = false;
        EXPECT_TRUE(doubleClickAndThen([&](TFullScreen* v) {
            c.act(v);
            closed = !v->isVisible();
        })) << c.name;
        EXPECT_TRUE(closed) << c.name;
    }
}

// X11 gives Delete the text DEL and Alt+letter its letter; neither types a character.
TEST(FullScreenKeys, OnlyKeysThatTypeACharacterCount) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        bool closes;
    };
    // Escape, Return, Backspace and Space count even though their text is a control character or
    // blank. Delete's DEL text and Alt with a letter do not count.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", true},          {Qt::Key_A, Qt::ShiftModifier, "A", true},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", true},  {Qt::Key_Return, Qt::NoModifier, "\r", true},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", true}, {Qt::Key_Space, Qt::NoModifier, " ", true},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", false}, {Qt::Key_A, Qt::AltModifier, "a", false},
        {Qt::Key_Left, Qt::NoModifier, "", false},
    };
    for (const Case& c : cases) {
        // The event is built with its text set directly, so the static typesCharacter is tested
        // without any window.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        EXPECT_EQ(TFullScreen::typesCharacter(event), c.closes) << c.key << " " << int(c.mods);
    }
}

TEST_F(FullScreen, RealDeleteAndAltLetterLeaveItOpen) {
    // xdotool sends real key presses through the X server, so the event text is filled in by the
    // platform rather than by the test.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 test display";
    addPage(solid(50, 50));
    bool stayed = false, closed = false;
    EXPECT_TRUE(doubleClickAndThen([&](TFullScreen* v) {
        for (const char* key : {"Delete", "alt+a", "alt+x", "KP_Delete"}) {
            QProcess::execute(QStringLiteral("xdotool"), {"key", key});
            // The 200 ms wait gives each key time to arrive before visibility is checked.
            QTest::qWait(200);
            if (!v->isVisible()) ADD_FAILURE() << key << " closed the view";
        }
        stayed = v->isVisible();
        // A plain "a" afterwards must close the view. This shows the earlier keys did reach it and
        // were ignored.
        QProcess::execute(QStringLiteral("xdotool"), {"key", "a"});
        QTest::qWait(200);
        closed = !v->isVisible();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(closed);
}
