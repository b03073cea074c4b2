#pragma once

#include "WorkspaceFixture.h"
#include "core/IniFile.h"
#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkDocument.h"
#include "workspace/annotate/MarkEditor.h"
#include "workspace/annotate/MarkToolStrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

// An image page in edit mode, with the pointer driven through the canvas's own events.
struct Annotate : Pages {
    QTemporaryDir settingsDir;
    QString settingsFile = settingsDir.filePath(QStringLiteral("pixora.ini"));
    workspace::annotate::MarkEditor editor{ws, settingsFile};

    // Shortcuts reach only an active window.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Widgets that leave by deleteLater() are gone after this.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    workspace::annotate::MarkCanvas* canvas() const { return editor.canvas(); }
    workspace::annotate::MarkDocument* doc() const { return editor.document(); }
    QImage picture() const { return image()->picture().image(); }

    // A captured page holding `picture`, shown, in edit mode with `tool` and a plain red 4 px style.
    void editPage(const QImage& pic, workspace::annotate::Tool tool) {
        addPage(pic);
        showActive();
        ASSERT_TRUE(editor.enter());
        workspace::annotate::MarkStyle style;
        style.colour = QColor(255, 0, 0);
        style.width = 4;
        style.opacity = 100;
        style.fontSize = 24;
        editor.setStyle(style);
        editor.setTool(tool);
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, canvas()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &e);
    }
    // A left-button drag in control coordinates, in a few steps.
    void drag(QPointF from, QPointF to, int steps = 4) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= steps; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void click(QPointF at) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
};

inline bool near(QRgb a, QRgb b, int tolerance = 8) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}
