/*
 * Builds a window with a tab widget, status panels and actions, puts an ImageWorkspace over them
 * and SaveCommands over the workspace, all in a fresh application directory. It pins the commands'
 * clock so that time-based names are the same in every run. Tests add pages either as captures or
 * as pages opened from JPEG bytes, then check results through tab captions, files read back from
 * disk, and helpers that test file signatures and colours.
 */
#pragma once

#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "output/SaveCommands.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>

// A main window's worth of image pages with the save commands on top, in a fresh AppDir.
struct OutputFixture : ::testing::Test {
    // Declared first, so the application directory exists before the workspace and commands below
    // it are built; members are built in declaration order.
    TempAppDir appDir;
    QWidget window;
    // Raw pointers parented to window, which deletes them. The workspace and commands declared
    // later are destroyed before window.
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    QAction* saveAction = new QAction(&window);
    QAction* closeAction = new QAction(&window);
    QAction* paste = new QAction(&window);
    workspace::ImageWorkspace pages{tabs, status, &window};
    output::SaveCommands commands{pages, &window};

    OutputFixture() {
        // Page actions are registered and enabled before any test adds a page.
        pages.setPageActions({saveAction, closeAction}, paste, closeAction);
        pages.EnableImageActions();
        // A fixed clock, so anything the commands derive from the time is the same in every run.
        commands.now = [] { return QDateTime(QDate(2025, 3, 14), QTime(14, 5, 9)); };
    }

    static QImage solid(QColor colour, int w = 64, int h = 48) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    static QByteArray jpegOf(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 95);
        return bytes;
    }

    // A captured page (marked) holding `image`.
    workspace::ImagePage* addCaptured(const QImage& image) {
        workspace::ImagePage* page = pages.NewImagePage();
        // Relies on the page just made by NewImagePage being the one FillImagePage fills.
        pages.FillImagePage(image, 0);
        return page;
    }
    // A page opened from a JPEG file (not marked).
    workspace::ImagePage* addFromJpeg(const QByteArray& jpeg) {
        workspace::ImagePage* page = pages.NewImagePage();
        // The picture carries the original JPEG bytes as well as the decoded image, which lets a
        // save write those bytes unchanged.
        pages.FillActivePage(workspace::Picture::fromJpeg(jpeg, QImage::fromData(jpeg)), 5, 0);
        return page;
    }
    QString caption(int i) const { return tabs->tabText(i); }
    QStringList captions() const {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    QString activeCaption() const {
        return tabs->currentIndex() < 0 ? QString() : caption(tabs->currentIndex());
    }

    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A JPEG starts with FF D8 followed by the FF of the next marker. A BMP starts with the ASCII
    // letters BM.
    static bool isJpeg(const QByteArray& b) { return b.startsWith("\xFF\xD8\xFF"); }
    static bool isBmp(const QByteArray& b) { return b.startsWith("BM"); }

    // Distance of the colour at the picture's centre from `expected`, largest channel difference.
    static int colourError(const QImage& image, QColor expected) {
        // Only the centre pixel is sampled, so encoder artefacts at the edges do not count. For
        // example, red read back as (250, 3, 0) gives an error of 5.
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return std::max({std::abs(c.red() - expected.red()), std::abs(c.green() - expected.green()),
                         std::abs(c.blue() - expected.blue())});
    }
};
