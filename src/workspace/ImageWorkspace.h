#pragma once

#include "workspace/Picture.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractButton;
class QAction;
class QMenu;
class QMouseEvent;
class QProgressBar;
class QSlider;
class QTabWidget;
class QWidget;

namespace workspace {

class ImagePage;
class ImageView;
class StatusPanels;

enum class ProgressStage { Starting, Running, Ending };

// The image pages of the captured-images tab: creating and filling pages, the active picture,
// the enabled state of the page-dependent actions, zoom, and the status panels they drive.
class ImageWorkspace : public QObject {
    Q_OBJECT
public:
    // `pageControl` holds the pages (tabs on the right); `mainWindow` gets the load progress caption.
    ImageWorkspace(QTabWidget* pageControl, StatusPanels* status, QWidget* mainWindow,
                   QObject* parent = nullptr);
    ~ImageWorkspace() override;

    // Controls owned by the main window that the pages drive.
    void setZoomControls(QSlider* trackBar, QAbstractButton* pctBtn);
    void setProgressBar(QProgressBar* bar) { progressBar_ = bar; }
    // Actions enabled exactly while a page exists, the paste action (enabled while the clipboard holds
    // a picture), and the close action offered in every page's pop-up menu.
    void setPageActions(const QList<QAction*>& pageDependent, QAction* paste, QAction* close);

    QTabWidget* pageControl() const { return pageControl_; }
    StatusPanels* status() const { return status_; }
    int pageCount() const;
    ImagePage* activePage() const;
    ImagePage* page(int index) const;

    ImagePage* NewImagePage();
    void FillImagePage(const QImage& bitmap, int icon);
    // Puts `picture` into the active page: AskToSave, scroll ranges, size text, colour depth and icon,
    // without touching the zoom. FillImagePage is this plus the zoom reset.
    void FillActivePage(const Picture& picture, int icon, int askToSave);
    ImageView* ActivePageImage() const;
    void EnableImageActions();
    void ClearStatusPanels();
    void ApplyZoom();
    void PageControl1Change();
    void ProgressUpdate(ProgressStage stage, int percentDone);
    // Removes the active page; the page before it becomes active (the last page when the first was
    // closed) and the status texts follow as on a page change.
    void removeActivePage();

    // Zoom controls.
    int zoomPercent() const;
    void TrackBar1Change();
    void PctBtnClick();

    QMenu* PopupMenu1() const { return popupMenu_; }

    // " Height: 768 pixels  Width: 1024 pixels ", or a single blank for an empty picture.
    static QString SizeText(const Picture& picture);

    // Newest-page references: the page NewImagePage made last.
    QPointer<ImagePage> newestPage;

    // Selection state of the active page.
    bool Selecting = false;
    bool BandShown = false;
    QRect SelRect;

signals:
    // The image control of a page was double-clicked (full-screen view).
    void imageDoubleClicked(workspace::ImageView* image);
    void imageMousePressed(workspace::ImageView* image, QMouseEvent* event);
    void imageMouseMoved(workspace::ImageView* image, QMouseEvent* event);
    void imageMouseReleased(workspace::ImageView* image, QMouseEvent* event);

private:
    void buildPopupMenu();
    void setActiveByProgram(int index);

    QTabWidget* pageControl_;
    StatusPanels* status_;
    QWidget* mainWindow_;
    QSlider* trackBar_ = nullptr;
    QAbstractButton* pctBtn_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QList<QAction*> pageActions_;
    QAction* pasteAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    bool changingByProgram_ = false;
};

} // namespace workspace
