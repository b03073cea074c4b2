/*
 * Builds a PreparedReport from the sample data and a template, then shows its pages in a
 * ReportPageView inside a scroll area, with controls to zoom, load another template, save or
 * export, and print. setTemplate is the one place that replaces the prepared report. It rebinds
 * the page view, the page-count label and the title, then reapplies the zoom. The zoom is
 * recomputed from the viewport on every box change and every resize, so the view's size follows
 * the dialog. Saving picks a type from a fixed table whose order matches the save dialog's filter
 * list, and printing goes through the replaceable choosePrinter.
 */
#include "output/report/TReportPreview.h"

#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "output/report/ReportPageView.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace output::report {

namespace {

// These texts are both shown in the zoom box and compared with its current text in ZoomBoxChange,
// so one constant serves both.
const QString FitPage = QStringLiteral("페이지 맞춤");
const QString FitWidth = QStringLiteral("폭 맞춤");

} // namespace

TReportPreview::TReportPreview(ReportData data, QWidget* parent)
    : QDialog(parent)
    , data_(std::move(data))
    , report_(std::make_unique<PreparedReport>(ReportTemplate{}, data_)) {
    setWindowTitle(QStringLiteral("미리보기"));
    setModal(true);
    resize(900, 720);

    auto* bar = new QHBoxLayout;
    ZoomBox = new QComboBox(this);
    ZoomBox->addItems({FitPage, FitWidth, "25%", "50%", "75%", "100%", "150%", "200%", "400%"});
    ZoomBox->setCurrentText(FitPage); // the whole page at first sight
    ZoomBox->setToolTip(QStringLiteral("확대/축소"));
    LoadButton = new QPushButton(QStringLiteral("불러오기"), this);
    LoadButton->setToolTip(QStringLiteral("다른 리포트 양식파일 불러오기"));
    SaveButton = new QPushButton(QStringLiteral("저장"), this);
    SaveButton->setToolTip(QStringLiteral("양식 저장, PDF/PNG/JPEG/BMP로 내보내기"));
    PrintButton = new QPushButton(QStringLiteral("인쇄"), this);
    PrintButton->setToolTip(QStringLiteral("프린터로 인쇄"));
    CloseButton = new QPushButton(QStringLiteral("닫기"), this);
    PageLabel = new QLabel(this);
    // With auto-default off, pressing Enter in the dialog does not click whichever of these
    // buttons has focus.
    for (QPushButton* b : {LoadButton, SaveButton, PrintButton, CloseButton})
        b->setAutoDefault(false);
    bar->addWidget(ZoomBox);
    bar->addWidget(LoadButton);
    bar->addWidget(SaveButton);
    bar->addWidget(PrintButton);
    bar->addWidget(CloseButton);
    bar->addStretch();
    bar->addWidget(PageLabel);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The page view is sized by ZoomBoxChange, not by the scroll area, which only scrolls over it.
    scroll_->setWidgetResizable(false);
    PageView = new ReportPageView;
    scroll_->setWidget(PageView);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    choosePrinter = [](QPrinter& printer, QWidget* owner) {
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("인쇄"));
        return dialog.exec() == QDialog::Accepted;
    };

    connect(ZoomBox, &QComboBox::currentTextChanged, this, [this] { ZoomBoxChange(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, once every widget and connection exists; it replaces the initial report and sets
    // the label, title and zoom.
    setTemplate(ReportTemplate{}, {});
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::setTemplate(ReportTemplate t, const QString& path) {
    // Reassigning report_ destroys the previous prepared report; the page view is handed the new
    // one right after.
    report_ = std::make_unique<PreparedReport>(std::move(t), data_);
    templatePath_ = path;
    PageView->setReport(report_.get());
    PageLabel->setText(QStringLiteral("%1 쪽").arg(report_->pageCount()));
    setWindowTitle(path.isEmpty() ? QStringLiteral("미리보기")
                                  : QStringLiteral("미리보기 - %1").arg(QFileInfo(path).fileName()));
    ZoomBoxChange();
}

void TReportPreview::loadTemplateFile(const QString& path) {
    // On failure the error and path are shown, but setTemplate still runs with read.report, so the
    // dialog keeps the path for its title and proposed save name.
    const ParseResult read = loadTemplate(path);
    if (!read.ok())
        core::showMessage(this, read.error + QStringLiteral("\n%1").arg(path), core::Icon::Warning);
    setTemplate(read.report, path);
}

void TReportPreview::ZoomBoxChange() {
    const QString entry = ZoomBox->currentText();
    const QSizeF page = report_->pageSizeMm();
    // Example for fit page: a room of 780x580 pixels and an A4 page of 210x297 mm give min(3.71,
    // 1.95), so 1.95 pixels per mm and the height decides.
    const QSize room = scroll_->viewport()->size() - QSize(2 * ReportPageView::Gap, 2 * ReportPageView::Gap);
    double perMm;
    if (entry == FitPage)
        perMm = std::min(room.width() / page.width(), room.height() / page.height());
    else if (entry == FitWidth)
        perMm = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / page.width();
    else
        perMm = QString(entry).remove('%').toDouble() / 100.0 * logicalDpiX() / 25.4;
    PageView->setPixelsPerMm(perMm);
    // The width is never less than the viewport's, so the page can be centred; the height is the
    // view's minimum height after the new scale.
    PageView->resize(std::max(scroll_->viewport()->width(), PageView->minimumWidth()),
                     PageView->minimumHeight());
}

void TReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The fit entries depend on the viewport size, so the zoom is recomputed after each resize.
    ZoomBoxChange();
}

void TReportPreview::LoadButtonClick() {
    core::FileDialogRequest request;
    request.title = QStringLiteral("리포트 양식파일 선택");
    request.filter = QStringLiteral("리포트 양식파일(*.frf)");
    request.directory = core::AppPaths::appDir();
    const std::optional<QString> path = core::fileDialogPort().run(this, request);
    // A cancelled dialog gives no path and leaves the current template in place.
    if (path) loadTemplateFile(*path);
}

namespace {

// The types the preview saves, in the order of its save dialog's filter list.
struct SaveType {
    QString filter;
    QStringList suffixes;    // the first is added to a name without one of them
    const char* imageFormat; // null: not a picture export
};

// The static table is built once on first use; its positions are the filter indexes the save
// dialog returns.
const QList<SaveType>& saveTypes() {
    static const QList<SaveType> types{
        {QStringLiteral("리포트 양식파일 (*.frf)"), {QStringLiteral("frf")}, nullptr},
        {QStringLiteral("PDF 파일 (*.pdf)"), {QStringLiteral("pdf")}, nullptr},
        {QStringLiteral("PNG 그림 (*.png)"), {QStringLiteral("png")}, "PNG"},
        {QStringLiteral("JPEG 그림 (*.jpg *.jpeg)"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, "JPEG"},
        {QStringLiteral("BMP 그림 (*.bmp)"), {QStringLiteral("bmp")}, "BMP"},
    };
    return types;
}

} // namespace

QString TReportPreview::proposedSaveName() const {
    const QString base =
        templatePath_.isEmpty() ? QStringLiteral("리포트") : QFileInfo(templatePath_).completeBaseName();
    return base + QStringLiteral(".frf");
}

void TReportPreview::SaveButtonClick() {
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("저장 / 내보내기");
    QStringList filters;
    for (const SaveType& type : saveTypes())
        filters << type.filter;
    // The filters are joined in table order with Qt's separator, so filterIndex from the dialog
    // maps straight onto saveTypes.
    request.filter = filters.join(QStringLiteral(";;"));
    // The user's own folder, never the folder of the shipped templates under their own names.
    request.directory = core::AppPaths::captureImageFolder();
    request.fileName = proposedSaveName();
    const std::optional<core::FileDialogChoice> chosen =
        core::fileDialogPort().runChoosingFilter(this, request);
    if (!chosen) return;
    // A name with the extension of one of the offered types is saved as that type; any other name is
    // saved as the type chosen in the dialog, with that type's extension added.
    QString path = chosen->path;
    const QString suffix = QFileInfo(path).suffix();
    // The clamp keeps an out-of-range index inside the table, e.g. -1 becomes 0. Example: x.JPEG
    // with the PNG filter chosen matches the JPEG row case-insensitively and is saved as JPEG
    // unchanged, while x.txt keeps index 2 and becomes x.txt.png.
    int typeIndex = std::clamp(chosen->filterIndex, 0, int(saveTypes().size()) - 1);
    for (int i = 0; i < saveTypes().size(); ++i)
        if (saveTypes().at(i).suffixes.contains(suffix, Qt::CaseInsensitive)) typeIndex = i;
    const SaveType& type = saveTypes().at(typeIndex);
    if (!type.suffixes.contains(suffix, Qt::CaseInsensitive)) {
        path += QLatin1Char('.') + type.suffixes.first();
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path) &&
            core::showMessage(
                this, QStringLiteral("같은 이름의 파일이 이미 있습니다.\n%1\n바꾸시겠습니까?").arg(path),
                core::Icon::Question, core::Buttons::YesNo) != core::Answer::Yes)
            return;
    }

    QString error;
    // The template and PDF rows both have no image format, so their first suffix tells them apart.
    // Only a template save updates templatePath_, which drives the next proposed name.
    if (!type.imageFormat && type.suffixes.first() == QLatin1String("frf")) {
        error = saveTemplate(report_->reportTemplate(), path);
        if (error.isEmpty()) templatePath_ = path;
    } else if (!type.imageFormat) {
        error = exportPdf(*report_, path);
    } else {
        // Pages beyond the first go to name_1, name_2, ...: files of those names are replaced only
        // when the user says so, once for all of them.
        QStringList existing;
        const QStringList targets = exportImageNames(*report_, path);
        for (const QString& target : targets)
            if (QFileInfo::exists(target) && target != path) existing << QFileInfo(target).fileName();
        if (!existing.isEmpty()) {
            // At most five names are listed, followed by an ellipsis line, so a long report does
            // not produce a huge message.
            const QString shown = existing.size() > 5
                                      ? existing.mid(0, 5).join('\n') + QStringLiteral("\n...")
                                      : existing.join('\n');
            if (core::showMessage(
                    this,
                    QStringLiteral("같은 이름의 파일이 이미 있습니다.\n%1\n모두 바꾸시겠습니까?").arg(shown),
                    core::Icon::Question, core::Buttons::YesNo) != core::Answer::Yes)
                return;
        }
        error = exportImages(*report_, path, type.imageFormat);
    }
    // A failure from any of the three branches is shown here; a refused overwrite has already
    // returned without a message.
    if (!error.isEmpty()) core::showMessage(this, error, core::Icon::Warning);
}

void TReportPreview::PrintButtonClick() {
    QPrinter& printer = sharedPrinter();
    applyPageSetup(printer, report_->reportTemplate().page);
    // Both values at zero clear any page range left on the shared printer, so the whole report is
    // offered.
    printer.setFromTo(0, 0);
    if (!choosePrinter(printer, this)) return;
    // The dialog may change the orientation; the template's own page decides how it is painted.
    applyPageSetup(printer, report_->reportTemplate().page);
    const QString error = printReport(printer, *report_);
    if (!error.isEmpty()) core::showMessage(this, error, core::Icon::Warning);
}

} // namespace output::report
