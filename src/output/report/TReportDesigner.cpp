/*
 * A modal dialog that edits a report template on a DesignCanvas, with a toolbar for files, new
 * objects and undo, and a side panel for page setup and the selected object. Each edit first calls
 * remember(), which pushes a copy of report_ onto the undo stack. It then changes report_ and
 * tells the canvas through templateChanged or update, and showProperties refills the panel. While
 * showProperties writes into the widgets it sets filling_, and the write-back handlers return
 * early then. saved_ holds the last loaded or saved template, and closing asks to save when
 * report_ differs from it.
 */
#include "output/report/TReportDesigner.h"

#include "core/AppPaths.h"
#include "core/FileDialogPort.h"
#include "core/MessagePort.h"
#include "output/report/Barcode.h"
#include "output/report/DesignCanvas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace output::report {

namespace {

// Positions may go down to -1000 mm by default. Sizes pass 0, and paper sides pass 10, the
// smallest custom side parseTemplate accepts.
QDoubleSpinBox* lengthBox(QWidget* parent, double min = -1000) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(min, 5000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// A button that shows its colour as a swatch; "없음" when there is none.
void showColour(QPushButton* button, const QColor& c) {
    if (!c.isValid()) {
        button->setText(QStringLiteral("없음"));
        button->setIcon(QIcon());
        return;
    }
    // The frame uses a rectangle one pixel smaller at the right and bottom, because a one-pixel
    // outline of the full rectangle would reach past the pixmap's last column and row.
    QPixmap swatch(28, 14);
    swatch.fill(c);
    QPainter frame(&swatch);
    frame.setPen(Qt::gray);
    frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    frame.end();
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    // The label is the colour's hex name without alpha, upper-cased, e.g. "#FF0000".
    button->setText(c.name().toUpper());
}

// The names the panel shows for the values kept in a template, in the order of their enumerations.
const QStringList kFitNames = {QStringLiteral("맞춤"), QStringLiteral("늘이기"), QStringLiteral("비율 유지"),
                               QStringLiteral("가운데")};
// The order matters: the panel converts between combo index and value by position. This list must
// match the h[] table in applyProperties, and the vertical list must match the v[] table.
const QStringList kHAlignNames = {QStringLiteral("왼쪽"), QStringLiteral("가운데"), QStringLiteral("오른쪽"),
                                  QStringLiteral("양쪽 맞춤")};
const QStringList kVAlignNames = {QStringLiteral("위"), QStringLiteral("가운데"), QStringLiteral("아래")};
// In ShapeKind order, since ShapeBox's index is cast to and from ShapeKind.
const QStringList kShapeNames = {QStringLiteral("선"), QStringLiteral("사각형"), QStringLiteral("타원")};

// Only the shown title changes; the item's data keeps the name that applyPage stores in the
// template.
QString paperTitle(const QString& paper) {
    return paper == QLatin1String("Custom") ? QStringLiteral("사용자 정의") : paper;
}

} // namespace

TReportDesigner::TReportDesigner(ReportData sample, QWidget* parent)
    : QDialog(parent)
    , sample_(std::move(sample)) {
    setModal(true);
    resize(1100, 760);

    auto* tools = new QToolBar(this);
    // Adds a toolbar action with the given title and connects its trigger to `slot`.
    const auto tool = [&](const QString& text, auto&& slot) {
        QAction* a = tools->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tool(QStringLiteral("열기"), [this] { open(); });
    tool(QStringLiteral("저장"), [this] { save(); });
    tool(QStringLiteral("다른 이름으로"), [this] { saveAs(); });
    tools->addSeparator();
    tool(QStringLiteral("그림"), [this] { addObject(ObjectKind::Picture); });
    tool(QStringLiteral("텍스트"), [this] { addObject(ObjectKind::Text); });
    tool(QStringLiteral("서식 텍스트"), [this] { addObject(ObjectKind::RichText); });
    tool(QStringLiteral("선"), [this] { addObject(ObjectKind::Shape, ShapeKind::Line); });
    tool(QStringLiteral("사각형"), [this] { addObject(ObjectKind::Shape, ShapeKind::Rectangle); });
    tool(QStringLiteral("타원"), [this] { addObject(ObjectKind::Shape, ShapeKind::Ellipse); });
    tool(QStringLiteral("바코드"), [this] { addObject(ObjectKind::Barcode); });
    tools->addSeparator();
    tool(QStringLiteral("삭제"), [this] { deleteSelected(); });
    tool(QStringLiteral("실행 취소"), [this] { undo(); });
    tool(QStringLiteral("다시 실행"), [this] { redo(); });
    tools->addSeparator();
    tool(QStringLiteral("닫기"), [this] { reject(); });
    // The shortcuts call the same methods as the toolbar actions.
    new QShortcut(QKeySequence::Undo, this, [this] { undo(); });
    new QShortcut(QKeySequence::Redo, this, [this] { redo(); });
    new QShortcut(QKeySequence::Delete, this, [this] { deleteSelected(); });
    new QShortcut(QKeySequence::Save, this, [this] { save(); });

    // 3 pixels per millimetre, so an A4 portrait page is drawn 630×891 pixels.
    Canvas = new DesignCanvas(report_, sample_);
    Canvas->setPixelsPerMm(3);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(Canvas);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* side = new QWidget(this);
    side->setFixedWidth(300);
    form_ = new QFormLayout(side);
    PageBox = new QSpinBox(side);
    // A placeholder range; showProperties sets it to the template's page count.
    PageBox->setRange(1, 1);
    PaperBox = new QComboBox(side);
    for (const QString& paper : paperNames())
        PaperBox->addItem(paperTitle(paper), paper);
    PaperWidthEdit = lengthBox(side, 10);
    PaperHeightEdit = lengthBox(side, 10);
    LandscapeBox = new QCheckBox(QStringLiteral("가로"), side);
    NameEdit = new QLineEdit(side);
    XEdit = lengthBox(side);
    YEdit = lengthBox(side);
    WidthEdit = lengthBox(side, 0);
    HeightEdit = lengthBox(side, 0);
    TextEdit = new QPlainTextEdit(side);
    TextEdit->setFixedHeight(90);
    FieldEdit = new QLineEdit(side);
    FitBox = new QComboBox(side);
    FitBox->addItems(kFitNames);
    FontEdit = new QLineEdit(side);
    FontSizeEdit = new QDoubleSpinBox(side);
    FontSizeEdit->setRange(1, 500);
    BoldBox = new QCheckBox(QStringLiteral("굵게"), side);
    ItalicBox = new QCheckBox(QStringLiteral("기울임"), side);
    HAlignBox = new QComboBox(side);
    HAlignBox->addItems(kHAlignNames);
    VAlignBox = new QComboBox(side);
    VAlignBox->addItems(kVAlignNames);
    ColorButton = new QPushButton(side);
    ShapeBox = new QComboBox(side);
    ShapeBox->addItems(kShapeNames);
    PenColorButton = new QPushButton(side);
    PenWidthEdit = lengthBox(side, 0);
    FillBox = new QCheckBox(QStringLiteral("채우기"), side);
    FillButton = new QPushButton(side);
    SymbologyBox = new QComboBox(side);
    SymbologyBox->addItems(barcodeSymbologies());
    ShowTextBox = new QCheckBox(QStringLiteral("글자 표시"), side);
    BarcodeErrorLabel = new QLabel(side);
    BarcodeErrorLabel->setObjectName(QStringLiteral("BarcodeErrorLabel"));
    BarcodeErrorLabel->setWordWrap(true);
    BarcodeErrorLabel->setStyleSheet(QStringLiteral("color: red"));
    BarcodeErrorLabel->hide();

    auto* addPage = new QPushButton(QStringLiteral("쪽 추가"), side);
    form_->addRow(QStringLiteral("쪽"), PageBox);
    form_->addRow(QString(), addPage);
    form_->addRow(QStringLiteral("용지"), PaperBox);
    form_->addRow(QStringLiteral("용지 너비"), PaperWidthEdit);
    form_->addRow(QStringLiteral("용지 높이"), PaperHeightEdit);
    form_->addRow(QString(), LandscapeBox);
    form_->addRow(QStringLiteral("이름"), NameEdit);
    form_->addRow(QStringLiteral("X"), XEdit);
    form_->addRow(QStringLiteral("Y"), YEdit);
    form_->addRow(QStringLiteral("너비"), WidthEdit);
    form_->addRow(QStringLiteral("높이"), HeightEdit);
    form_->addRow(QStringLiteral("내용"), TextEdit);
    form_->addRow(QStringLiteral("필드"), FieldEdit);
    form_->addRow(QStringLiteral("맞춤"), FitBox);
    form_->addRow(QStringLiteral("글꼴"), FontEdit);
    form_->addRow(QStringLiteral("크기(pt)"), FontSizeEdit);
    form_->addRow(BoldBox, ItalicBox);
    form_->addRow(QStringLiteral("가로 정렬"), HAlignBox);
    form_->addRow(QStringLiteral("세로 정렬"), VAlignBox);
    form_->addRow(QStringLiteral("색"), ColorButton);
    form_->addRow(QStringLiteral("도형"), ShapeBox);
    form_->addRow(QStringLiteral("선 색"), PenColorButton);
    form_->addRow(QStringLiteral("선 두께"), PenWidthEdit);
    form_->addRow(FillBox, FillButton);
    form_->addRow(QStringLiteral("바코드"), SymbologyBox);
    form_->addRow(QString(), ShowTextBox);
    form_->addRow(BarcodeErrorLabel);

    auto* body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addWidget(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(body, 1);

    // Each aboutToChange from the canvas records an undo snapshot; changed and selectionChanged
    // refill the panel.
    connect(Canvas, &DesignCanvas::aboutToChange, this, [this] { remember(); });
    connect(Canvas, &DesignCanvas::changed, this, [this] { showProperties(); });
    connect(Canvas, &DesignCanvas::selectionChanged, this, [this] { showProperties(); });
    // The guard keeps showProperties, which also sets this box, from moving the canvas; only a
    // value the user picks switches the page.
    connect(PageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (!filling_) Canvas->setPageIndex(page - 1);
    });
    // showProperties runs before setValue so that the spin box range already includes the new
    // page. setValue then fires valueChanged with filling_ clear and moves the canvas to the new
    // last page.
    connect(addPage, &QPushButton::clicked, this, [this] {
        remember();
        report_.pages.append(ReportPage{});
        Canvas->templateChanged();
        showProperties();
        PageBox->setValue(int(report_.pages.size()));
    });
    // currentIndexChanged also fires when showProperties sets the box; applyPage returns early on
    // filling_ then.
    connect(PaperBox, &QComboBox::currentIndexChanged, this, [this] { applyPage(); });
    connect(LandscapeBox, &QCheckBox::toggled, this, [this] { applyPage(); });
    for (QDoubleSpinBox* b : {PaperWidthEdit, PaperHeightEdit})
        connect(b, &QDoubleSpinBox::editingFinished, this, [this] { applyPage(); });
    for (QLineEdit* e : {NameEdit, FieldEdit, FontEdit})
        connect(e, &QLineEdit::editingFinished, this, [this] { applyProperties(); });
    // Each colour button is paired with the ReportObject member it edits, so one chooseColour
    // serves all three.
    const std::pair<QPushButton*, QColor ReportObject::*> colourButtons[] = {
        {ColorButton, &ReportObject::color},
        {PenColorButton, &ReportObject::penColor},
        {FillButton, &ReportObject::fillColor}};
    for (const auto& [button, member] : colourButtons)
        connect(button, &QPushButton::clicked, this, [this, member = member] { chooseColour(member); });
    // Unchecking clears the fill as its own undo step. Checking opens the colour chooser; if that
    // is cancelled, chooseColour's showProperties unchecks the box again, because the fill is
    // still invalid.
    connect(FillBox, &QCheckBox::clicked, this, [this](bool on) {
        ReportObject* o = current();
        if (filling_ || !o) return;
        if (!on) {
            remember();
            o->fillColor = QColor();
            Canvas->update();
            showProperties();
        } else {
            chooseColour(&ReportObject::fillColor);
        }
    });
    // Spin boxes apply on editingFinished, so typing a number makes one edit instead of one per
    // keystroke.
    for (QDoubleSpinBox* b : {XEdit, YEdit, WidthEdit, HeightEdit, FontSizeEdit, PenWidthEdit})
        connect(b, &QDoubleSpinBox::editingFinished, this, [this] { applyProperties(); });
    // activated and clicked come only from the user, not from showProperties's setCurrentIndex and
    // setChecked calls, so refilling the panel triggers no write-back.
    for (QComboBox* b : {FitBox, HAlignBox, VAlignBox, ShapeBox, SymbologyBox})
        connect(b, &QComboBox::activated, this, [this] { applyProperties(); });
    for (QCheckBox* b : {BoldBox, ItalicBox, ShowTextBox})
        connect(b, &QCheckBox::clicked, this, [this] { applyProperties(); });
    // textChanged also fires for the setPlainText in showProperties, hence the filling_ and
    // equality checks. Each change to the text makes its own undo step. Only the bar code error is
    // refreshed, not the whole panel.
    connect(TextEdit, &QPlainTextEdit::textChanged, this, [this] {
        ReportObject* o = current();
        if (filling_ || !o || o->text == TextEdit->toPlainText()) return;
        remember();
        o->text = TextEdit->toPlainText();
        Canvas->update();
        showBarcodeError();
    });
    // Starts with the default template and no path, which also fills the panel for the first time.
    setTemplate(ReportTemplate{}, {});
}

void TReportDesigner::updateTitle() {
    setWindowTitle(path_.isEmpty()
                       ? QStringLiteral("리포트 양식 편집")
                       : QStringLiteral("리포트 양식 편집 - %1").arg(QFileInfo(path_).fileName()));
}

// Replaces the whole editing state: the new template becomes the saved state and the undo history
// is dropped. The canvas goes back to the first page because current() indexes report_.pages by
// the canvas page, and the new template may have fewer pages.
void TReportDesigner::setTemplate(ReportTemplate t, const QString& path) {
    report_ = std::move(t);
    saved_ = report_;
    path_ = path;
    pathUnread_ = false;
    undo_.clear();
    redo_.clear();
    Canvas->setPageIndex(0);
    Canvas->templateChanged();
    updateTitle();
    showProperties();
}

void TReportDesigner::loadTemplateFile(const QString& path) {
    const ParseResult read = loadTemplate(path);
    if (!read.ok())
        core::showMessage(this, read.error + QStringLiteral("\n%1").arg(path), core::Icon::Warning);
    // Even a failed read installs the template it returned, the default one, under the chosen
    // path. pathUnread_ is then set so that save() asks for a file name.
    setTemplate(read.report, path);
    // What is on screen is not what that file holds: it is never written without a question.
    pathUnread_ = !read.ok();
}

bool TReportDesigner::isModified() const {
    // Compares values, so undoing back to the saved state counts as unmodified.
    return report_ != saved_;
}

bool TReportDesigner::confirmClose() {
    if (!isModified()) return true;
    // Yes closes only if saving succeeds, which includes not cancelling saveAs's file dialog. No
    // closes without saving, and Cancel or any other answer keeps the dialog open.
    switch (core::showMessage(this, QStringLiteral("변경된 리포트 양식을 저장하시겠습니까?"),
                              core::Icon::Question, core::Buttons::YesNoCancel)) {
    case core::Answer::Yes:
        return save();
    case core::Answer::No:
        return true;
    default:
        return false;
    }
}

// Esc, 닫기 and the window's close box (QDialog's close event rejects) all come here.
void TReportDesigner::reject() {
    if (confirmClose()) QDialog::reject();
}

// Null when nothing is selected or the selected index is not in the current page's list. It relies
// on the canvas page index being within report_.pages.
ReportObject* TReportDesigner::current() {
    const int i = Canvas->selected();
    auto& list = report_.pages[Canvas->pageIndex()].objects;
    return i >= 0 && i < list.size() ? &list[i] : nullptr;
}

// Called before each change. It keeps at most 200 snapshots, dropping the oldest, and any new edit
// clears the redo stack.
void TReportDesigner::remember() {
    undo_.append(report_);
    if (undo_.size() > 200) undo_.removeFirst();
    redo_.clear();
}

// The current state moves to the redo stack and the last snapshot becomes current. saved_ is
// untouched, so isModified follows the restored state.
void TReportDesigner::undo() {
    if (undo_.isEmpty()) return;
    redo_.append(report_);
    report_ = undo_.takeLast();
    Canvas->templateChanged();
    showProperties();
}

void TReportDesigner::redo() {
    if (redo_.isEmpty()) return;
    undo_.append(report_);
    report_ = redo_.takeLast();
    Canvas->templateChanged();
    showProperties();
}

void TReportDesigner::addObject(ObjectKind kind, ShapeKind shape) {
    remember();
    ReportObject o;
    o.kind = kind;
    o.shape = shape;
    const QSizeF page = report_.page.pageSize();
    const QSizeF size = kind == ObjectKind::Picture                             ? QSizeF(120, 90)
                        : kind == ObjectKind::Barcode                           ? QSizeF(40, 40)
                        : kind == ObjectKind::Shape && shape == ShapeKind::Line ? QSizeF(60, 0)
                                                                                : QSizeF(60, 15);
    o.rect = QRectF(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
    if (kind == ObjectKind::Text) o.text = QStringLiteral("텍스트");
    if (kind == ObjectKind::RichText) o.text = QStringLiteral("<b>서식</b> 텍스트");
    if (kind == ObjectKind::Barcode) o.text = QStringLiteral("[Date] [Time]");
    // The object goes on the page the canvas shows and is then selected as the last entry of that
    // page's list.
    auto& list = report_.pages[Canvas->pageIndex()].objects;
    list.append(o);
    Canvas->templateChanged();
    Canvas->select(int(list.size()) - 1);
}

void TReportDesigner::deleteSelected() {
    if (!current()) return;
    remember();
    // select(-1) clears the selection, because the removed index would otherwise point at the next
    // object or past the end of the list.
    report_.pages[Canvas->pageIndex()].objects.removeAt(Canvas->selected());
    Canvas->select(-1);
    Canvas->templateChanged();
}

void TReportDesigner::showProperties() {
    // While this is set, the widgets' signal handlers do not write back into the template.
    filling_ = true;
    PageBox->setRange(1, int(report_.pages.size()));
    PageBox->setValue(Canvas->pageIndex() + 1);
    // findData gives -1 for a paper name not in the list, which is shown as the first entry.
    PaperBox->setCurrentIndex(std::max(0, PaperBox->findData(report_.page.paper)));
    const bool custom = report_.page.paper == QLatin1String("Custom");
    const QSizeF paper = paperSize(report_.page.paper);
    // A listed paper shows its table size in the disabled boxes; only Custom shows customSize and
    // lets it be edited.
    PaperWidthEdit->setValue(custom ? report_.page.customSize.width() : paper.width());
    PaperHeightEdit->setValue(custom ? report_.page.customSize.height() : paper.height());
    PaperWidthEdit->setEnabled(custom);
    PaperHeightEdit->setEnabled(custom);
    LandscapeBox->setChecked(report_.page.landscape);
    const ReportObject* o = current();
    // With nothing selected, the panel shows a default object's values, and the object fields are
    // disabled further down.
    const ReportObject shown = o ? *o : ReportObject{};
    NameEdit->setText(shown.name);
    XEdit->setValue(shown.rect.x());
    YEdit->setValue(shown.rect.y());
    WidthEdit->setValue(shown.rect.width());
    HeightEdit->setValue(shown.rect.height());
    // Setting the text only when it differs keeps the text box's cursor and selection while the
    // user types.
    if (TextEdit->toPlainText() != shown.text) TextEdit->setPlainText(shown.text);
    FieldEdit->setText(shown.field);
    FitBox->setCurrentIndex(int(shown.fit));
    FontEdit->setText(shown.fontFamily);
    FontSizeEdit->setValue(shown.fontSize);
    BoldBox->setChecked(shown.bold);
    ItalicBox->setChecked(shown.italic);
    // The flags are tested in the combo's order; AlignRight|AlignBottom selects index 2 in both
    // boxes.
    HAlignBox->setCurrentIndex((shown.alignment & Qt::AlignHCenter)   ? 1
                               : (shown.alignment & Qt::AlignRight)   ? 2
                               : (shown.alignment & Qt::AlignJustify) ? 3
                                                                      : 0);
    VAlignBox->setCurrentIndex((shown.alignment & Qt::AlignVCenter)  ? 1
                               : (shown.alignment & Qt::AlignBottom) ? 2
                                                                     : 0);
    showColour(ColorButton, shown.color);
    ShapeBox->setCurrentIndex(int(shown.shape));
    showColour(PenColorButton, shown.penColor);
    PenWidthEdit->setValue(shown.penWidth);
    FillBox->setChecked(shown.fillColor.isValid());
    showColour(FillButton, shown.fillColor);
    SymbologyBox->setCurrentText(shown.symbology);
    ShowTextBox->setChecked(shown.showText);

    const ObjectKind k = shown.kind;
    const bool any = o != nullptr;
    const bool text = any && (k == ObjectKind::Text || k == ObjectKind::RichText);
    // Enables or disables a field together with its form label, if it has one.
    const auto show = [this](QWidget* w, bool on) {
        w->setEnabled(on);
        if (QWidget* label = form_->labelForField(w)) label->setEnabled(on);
    };
    for (QWidget* w :
         {static_cast<QWidget*>(NameEdit), static_cast<QWidget*>(XEdit), static_cast<QWidget*>(YEdit),
          static_cast<QWidget*>(WidthEdit), static_cast<QWidget*>(HeightEdit)})
        show(w, any);
    // The text box serves text, rich text and bar codes, whose data it holds. The font, style and
    // alignment controls follow the kind as set below.
    show(TextEdit, text || (any && k == ObjectKind::Barcode));
    show(FieldEdit, any && k == ObjectKind::Picture);
    show(FitBox, any && k == ObjectKind::Picture);
    show(FontEdit, text);
    show(FontSizeEdit, text);
    show(BoldBox, any && k == ObjectKind::Text);
    show(ItalicBox, any && k == ObjectKind::Text);
    show(HAlignBox, any && k == ObjectKind::Text);
    show(VAlignBox, any && k == ObjectKind::Text);
    show(ColorButton, text || (any && k == ObjectKind::Barcode));
    show(ShapeBox, any && k == ObjectKind::Shape);
    show(PenColorButton, any && k == ObjectKind::Shape);
    show(PenWidthEdit, any && k == ObjectKind::Shape);
    show(FillBox, any && k == ObjectKind::Shape);
    show(FillButton, any && k == ObjectKind::Shape);
    show(SymbologyBox, any && k == ObjectKind::Barcode);
    show(ShowTextBox, any && k == ObjectKind::Barcode);
    showBarcodeError();
    filling_ = false;
}

// Reads every panel widget into a copy of the selected object, including widgets disabled for its
// kind; those show the object's own values, so they copy back unchanged. The text and colours are
// not read here, because they have their own handlers. An unchanged copy returns without an undo
// step, such as after editingFinished on an untouched box.
void TReportDesigner::applyProperties() {
    ReportObject* o = current();
    if (filling_ || !o) return;
    ReportObject edited = *o;
    edited.name = NameEdit->text();
    edited.rect = QRectF(XEdit->value(), YEdit->value(), WidthEdit->value(), HeightEdit->value());
    edited.field = FieldEdit->text();
    edited.fit = PictureFit(FitBox->currentIndex());
    edited.fontFamily = FontEdit->text();
    edited.fontSize = FontSizeEdit->value();
    edited.bold = BoldBox->isChecked();
    edited.italic = ItalicBox->isChecked();
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The indexes pick from tables in the same order as the shown names; indexes 1 and 2 give
    // AlignHCenter|AlignBottom.
    edited.alignment = h[HAlignBox->currentIndex()] | v[VAlignBox->currentIndex()];
    edited.shape = ShapeKind(ShapeBox->currentIndex());
    edited.penWidth = PenWidthEdit->value();
    edited.symbology = SymbologyBox->currentText();
    edited.showText = ShowTextBox->isChecked();
    if (edited == *o) return;
    // remember() only copies report_ onto the undo stack; the selected object is then fetched
    // again and replaced.
    remember();
    *current() = edited;
    Canvas->update();
    showProperties();
}

void TReportDesigner::applyPage() {
    if (filling_) return;
    // Reads the width and height boxes only when the paper was Custom and still is. When switching
    // to Custom, the stored customSize is kept, and the boxes are refilled from it.
    PageSetup page = report_.page;
    page.paper = PaperBox->currentData().toString();
    page.landscape = LandscapeBox->isChecked();
    if (page.paper == QLatin1String("Custom") && report_.page.paper == QLatin1String("Custom"))
        page.customSize = QSizeF(PaperWidthEdit->value(), PaperHeightEdit->value());
    // No undo step when nothing changed, for example after editingFinished on an untouched box.
    if (page == report_.page) return;
    remember();
    report_.page = page;
    Canvas->templateChanged();
    showProperties();
}

// A bar code the encoder refuses says why, with the sample data the canvas shows.
void TReportDesigner::showBarcodeError() {
    const ReportObject* o = current();
    QString error;
    if (o && o->kind == ObjectKind::Barcode) {
        // Page numbers here count from 1, while the canvas index counts from 0.
        const PageContext context{Canvas->pageIndex() + 1, int(report_.pages.size()), 0};
        // The encoder gets the object's text with its expressions expanded against the sample
        // data, the same data the canvas uses.
        error = encodeBarcode(o->symbology, expandExpressions(o->text, sample_, context), o->showText).error;
    }
    BarcodeErrorLabel->setText(error.isEmpty() ? QString() : QStringLiteral("바코드 오류: ") + error);
    BarcodeErrorLabel->setVisible(!error.isEmpty());
}

void TReportDesigner::chooseColour(QColor ReportObject::*member) {
    ReportObject* o = current();
    if (!o) return;
    // An unset colour, such as no fill, opens the chooser on black.
    const QColor start = (o->*member).isValid() ? o->*member : QColor(Qt::black);
    // When the pickColour hook is set, it is used instead of the colour dialog.
    const QColor chosen =
        pickColour ? pickColour(start) : QColorDialog::getColor(start, this, QStringLiteral("색 선택"));
    // A cancelled dialog gives an invalid colour. In that case, or when the colour is unchanged,
    // showProperties restores the panel, which resets a fill box the user just checked.
    if (!chosen.isValid() || chosen == o->*member) {
        showProperties();
        return;
    }
    remember();
    current()->*member = chosen;
    Canvas->update();
    showProperties();
}

bool TReportDesigner::save() {
    // A template with no path, or one whose file could not be read, is never written without a
    // file dialog first.
    if (path_.isEmpty() || pathUnread_) return saveAs();
    const QString error = saveTemplate(report_, path_);
    if (!error.isEmpty()) {
        core::showMessage(this, error, core::Icon::Warning);
        return false;
    }
    // Only a successful write moves the saved state, so isModified stays true after a failure.
    saved_ = report_;
    return true;
}

bool TReportDesigner::saveAs() {
    core::FileDialogRequest request;
    request.mode = core::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("리포트 양식파일 저장");
    request.filter = QStringLiteral("리포트 양식파일(*.frf)");
    // For a new template the dialog starts in the program's folder; otherwise it starts in the
    // current file's folder with its name filled in.
    request.directory = path_.isEmpty() ? core::AppPaths::appDir() : QFileInfo(path_).path();
    request.fileName = QFileInfo(path_).fileName();
    request.defaultSuffix = QStringLiteral("frf");
    const std::optional<QString> chosen = core::fileDialogPort().run(this, request);
    if (!chosen) return false;
    // The dialog asked before replacing a file, so a file that could not be read may be chosen now.
    const QString previous = path_;
    const bool previousUnread = pathUnread_;
    // path_ and pathUnread_ are set before save() so that it writes to the chosen file instead of
    // calling saveAs again. If the write fails, both are restored; the title changes only on
    // success.
    path_ = *chosen;
    pathUnread_ = false;
    if (save()) {
        updateTitle();
        return true;
    }
    path_ = previous;
    pathUnread_ = previousUnread;
    return false;
}

void TReportDesigner::open() {
    core::FileDialogRequest request;
    request.title = QStringLiteral("리포트 양식파일 선택");
    request.filter = QStringLiteral("리포트 양식파일(*.frf)");
    request.directory = path_.isEmpty() ? core::AppPaths::appDir() : QFileInfo(path_).path();
    const std::optional<QString> chosen = core::fileDialogPort().run(this, request);
    // A cancelled dialog changes nothing; otherwise loadTemplateFile replaces the template and
    // drops its undo history.
    if (chosen) loadTemplateFile(*chosen);
}

} // namespace output::report
