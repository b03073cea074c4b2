/*
 * Helpers and a gtest fixture for workspace tests. solid makes a one-colour RGB32 picture, and
 * samePixels checks a captured image against a region of a source. Pages puts a tab widget, status
 * panels, zoom slider, percent button, progress bar and three actions into one window, hands them
 * to an ImageWorkspace, and lays them out. addPage then opens a page and fills it with a picture.
 */
#pragma once

#include "PatternImage.h"
#include "workspace/ImagePage.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"
#include "workspace/StatusPanels.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

inline QImage solid(int w, int h, QColor c = Qt::red) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Pixels of `actual` against the `area` of `source` (outside `source`: white); reports the first mismatch.
inline ::testing::AssertionResult samePixels(const QImage& actual, const QImage& source, QRect area) {
    if (actual.size() != area.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                             << ", expected " << area.width() << "x" << area.height();
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QPoint at(area.x() + x, area.y() + y);
            // Points of the area outside the source must be white: with area (290,0,20,10) on a
            // 300-wide source, columns 10 to 19 of actual are compared with white.
            const QRgb want = source.rect().contains(at) ? source.pixel(at) : qRgb(255, 255, 255);
            // Masking drops the alpha byte, so only the RGB values decide a match.
            if ((actual.pixel(x, y) & 0xffffff) != (want & 0xffffff))
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") differs";
        }
    return ::testing::AssertionSuccess();
}

// A workspace wired to the controls the main window gives it, in a window that can be shown.
struct Pages : ::testing::Test {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    workspace::StatusPanels* status = new workspace::StatusPanels(&window);
    QSlider* track = new QSlider(Qt::Horizontal, &window);
    QPushButton* pct = new QPushButton(&window);
    QProgressBar* progress = new QProgressBar(&window);
    QAction* save = new QAction(&window);
    QAction* close = new QAction(&window);
    QAction* paste = new QAction(&window);
    // Declared after tabs and status, so both already exist when the workspace is built from them.
    workspace::ImageWorkspace ws{tabs, status, &window};

    Pages() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w :
             {static_cast<QWidget*>(tabs), static_cast<QWidget*>(progress), static_cast<QWidget*>(track),
              static_cast<QWidget*>(pct), static_cast<QWidget*>(status)})
            layout->addWidget(w);
        // The tests read the value as a zoom percentage: at 200, a 300x200 picture is shown at
        // 600x400.
        track->setRange(1, 500);
        track->setValue(100);
        progress->hide();
        ws.setZoomControls(track, pct);
        ws.setProgressBar(progress);
        ws.setPageActions({save, close}, paste, close);
        ws.EnableImageActions();
        window.resize(900, 700);
    }
    QString tabName(int i) const { return tabs->tabText(i); }
    workspace::ImageView* image() const { return ws.ActivePageImage(); }
    // A new page holding `picture`, as a capture leaves it.
    workspace::ImageView* addPage(const QImage& picture) {
        ws.NewImagePage();
        ws.FillImagePage(picture, 0);
        return image();
    }
};
