/*
 * Checks WindowSystem's X11 queries: the active window's frame, the innermost window rectangle at
 * a point, and the pointer position. ParentWithNativeChild makes a top-level window whose child
 * has an X window of its own, so window lookups have a nested window to find. Expected rectangles
 * come from Qt's geometry() and frameGeometry(), and cases that need a title bar are added only
 * when a window manager actually decorates the window.
 */
#include "PlatformTestSupport.h"

#include "platform/Platform.h"

#include <QCursor>
#include <QTest>
#include <memory>

namespace {

using platform::windowSystem;

// A managed window with a child that has a native X window of its own.
struct ParentWithNativeChild {
    ColourWindow window{QColor(40, 90, 160)};
    // Owned by window through setParent, so it is deleted along with it.
    ColourWindow* child = nullptr;

    explicit ParentWithNativeChild(const QRect& geometry) {
        child = new ColourWindow(QColor(220, 180, 30));
        child->setParent(&window);
        child->setGeometry(50, 40, 120, 80);
        // Forces a native X window for the child; without one it would be drawn into the parent
        // and windowRectAt could not find it.
        child->winId();
        window.setGeometry(geometry);
    }

    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Without a window manager the frame and client rectangles are equal.
    bool decorated() const { return window.frameGeometry() != window.geometry(); }
};

// With a window manager the frame is the decorated one; without, the focused top-level window itself.
TEST(WindowSystemTest, ActiveWindowFrameHoldsTheClientAndItsDecoration) {
    REQUIRE_X11();
    ParentWithNativeChild w(QRect(200, 150, 300, 200));
    ASSERT_TRUE(w.showActive());
    // Decorations can appear after activation, so this waits up to 1 s and treats a timeout as
    // undecorated.
    const bool decorated = waitFor([&] { return w.decorated(); }, 1000);

    std::optional<QRect> frame;
    ASSERT_TRUE(waitFor([&] {
        frame = windowSystem().activeWindowFrame();
        return frame && *frame == w.window.frameGeometry();
    })) << "got "
        << (frame ? frame->width() : -1) << "x" << (frame ? frame->height() : -1);
    EXPECT_TRUE(frame->contains(w.window.geometry()));
    if (decorated) {
        // A decorated frame is taller than the client by at least its title bar.
        EXPECT_GT(frame->height(), w.window.geometry().height());
    }
}

TEST(WindowSystemTest, NoActiveWindowOnceAllAreGone) {
    REQUIRE_X11();
    {
        ParentWithNativeChild w(QRect(200, 150, 300, 200));
        ASSERT_TRUE(w.showActive());
        ASSERT_TRUE(waitFor([] { return windowSystem().activeWindowFrame().has_value(); }));
    }
    // The window is destroyed at the end of the scope, after which no active window may be
    // reported.
    EXPECT_TRUE(waitFor([] { return !windowSystem().activeWindowFrame().has_value(); }));
}

TEST(WindowSystemTest, WindowRectAtFindsTheInnermostWindow) {
    REQUIRE_X11();
    ParentWithNativeChild w(QRect(400, 300, 400, 300));
    ASSERT_TRUE(w.showActive());
    ASSERT_TRUE(
        waitFor([&] { return windowSystem().windowRectAt(w.window.geometry().center()).has_value(); }));
    const QRect client = w.window.geometry();
    // The child's rectangle in screen coordinates, for comparison with windowRectAt's results.
    const QRect child(w.child->mapToGlobal(QPoint(0, 0)), w.child->size());
    const QRect frame = w.window.frameGeometry();

    struct Case {
        const char* name;
        QPoint at;
        std::optional<QRect> expected;
    };
    std::vector<Case> cases = {
        {"native child", child.center(), child},
        {"child's top left pixel", child.topLeft(), child},
        {"client outside the child", client.bottomRight() - QPoint(5, 5), client},
        {"client's top left pixel", client.topLeft(), client},
        {"outside the screen", QPoint(-5, 20), std::nullopt},
    };
    if (w.decorated() && frame.top() < client.top())
        cases.push_back({"title bar", QPoint(client.center().x(), (frame.top() + client.top()) / 2), frame});
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Three pixels in from the top-right corner, tried as bare desktop only when the test window's
    // frame does not cover it.
    const QPoint emptyCorner(screen.width() - 3, 3);
    if (!frame.contains(emptyCorner)) cases.push_back({"bare desktop", emptyCorner, std::nullopt});

    for (const Case& c : cases) {
        const std::optional<QRect> got = windowSystem().windowRectAt(c.at);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.name << ": got " << got->x() << "," << got->y() << " "
                                         << got->width() << "x" << got->height();
        }
    }
}

TEST(WindowSystemTest, PointerPositionFollowsThePointer) {
    REQUIRE_X11();
    for (const QPoint p : {QPoint(123, 456), QPoint(0, 0), QPoint(1000, 700)}) {
        // Warps the pointer, then waits up to 2 s for the reported position to match, since the
        // move reaches the server asynchronously.
        QCursor::setPos(p);
        EXPECT_TRUE(waitFor([&] { return windowSystem().pointerPos() == p; }, 2000)) << p.x() << "," << p.y();
    }
}

} // namespace
