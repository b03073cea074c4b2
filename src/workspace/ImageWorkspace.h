#pragma once

#include "workspace/LoadProgress.h"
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

// The dragged rectangle: where the drag started (Left, Top) and where the pointer is or was released
// (Right, Bottom), in picture pixels. Not normalised: Right may be less than Left.
struct SelectionRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const SelectionRect&) const = default;
    // The pixels a crop takes, when the rectangle runs right and down; otherwise empty.
    QRect cropArea() const {
        return Left < Right && Top < Bottom ? QRect(Left, Top, Right - Left, Bottom - Top) : QRect();
    }
};

// The image pages of the captured-images tab: creating and filling pages, the active picture,
// the enabled state of the page-dependent actions, zoom, the selection band with crop, the clipboard,
// opening picture files, the full-screen view, and the status panels they drive.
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
    // "No captured picture": what every command that needs a page says without one.
    void showNoPictureMessage() const;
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
    // Gives `page` the tab icon `icon` (its PageIcon).
    void setPageIcon(ImagePage* page, int icon);

    // Zoom controls.
    int zoomPercent() const;
    void TrackBar1Change();
    void PctBtnClick();

    // Full-screen view of the active picture; silent when there is nothing to show.
    void NewImageDblClick();

    // Selection on a page's image control. Positions are the control's own; they are converted to
    // picture pixels by the zoom of that control, so the band follows the pointer at every zoom.
    void NewImageMouseDown(ImageView* sender, Qt::MouseButton button, QPointF pos);
    void NewImageMouseMove(ImageView* sender, QPointF pos);
    void NewImageMouseUp(ImageView* sender, Qt::MouseButton button, QPointF pos);
    // Shows the band of SelRect on the active picture, or removes it where it is shown.
    void ToggleBand();
    // Copies the selected part of the active picture into a new page (the crop).
    void EditCrop1Execute();
    // Puts the selected part of the active picture on the clipboard.
    void CopySelection();

    // Clipboard: copy the active picture (or its selection), paste a bitmap as a new page.
    void Tbtn05Click();
    void Tbtn06Click();
    // Opens a JPEG or bitmap file as a new page.
    void FileOpen1Execute();

    QMenu* PopupMenu1() const { return popupMenu_; }

    // " Height: 768 pixels  Width: 1024 pixels ", or a single blank for an empty picture.
    static QString SizeText(const Picture& picture);

    // Newest-page references: the page NewImagePage made last.

    // Selection state, once for all pages.
    bool Selecting = false;
    bool BandShown = false;
    SelectionRect SelRect;

    // A capture command filled the active page with a capture of `kind` ("screen", "area", "window",
    // "pick", "hotkey"); pages from web pages, the clipboard and files are no captures.
    void announceCapture(const QString& kind);
    // The active page was saved as `path`.
    void announceSaved(ImagePage* page, const QString& path);

signals:
    void pageCaptured(workspace::ImagePage* page, const QString& kind);
    void pageSaved(workspace::ImagePage* page, const QString& path);
    // The image control of a page was double-clicked (after the full-screen view closed).
    void imageDoubleClicked(workspace::ImageView* image);
    void imageMousePressed(workspace::ImageView* image, QMouseEvent* event);
    void imageMouseMoved(workspace::ImageView* image, QMouseEvent* event);
    void imageMouseReleased(workspace::ImageView* image, QMouseEvent* event);

private:
    void buildPopupMenu();
    void setActiveByProgram(int index);
    void bindImageEvents(ImageView* image);
    void showBand();
    void removeBand();
    // The selected part of the active picture as a new bitmap; null when there is none to take.
    QImage cropOfActivePicture() const;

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
    QPointer<ImageView> bandView_; // the control the band is shown on
    QString lastOpenedFile_;
    bool changingByProgram_ = false;
};

} // namespace workspace
