/*
 * Builds the edit-mode strip as a wrapping row of controls and turns what the user does with them
 * into signals. The tool buttons mirror the actions of the group passed in, and the command
 * buttons forward their clicks as signals. Every style control feeds emitStyle, which collects all
 * control values into style_ and sends styleChosen. style_ is used in both directions: setStyle
 * writes it and the controls while showing_ holds emitStyle back, and chooseColour changes only
 * its colour before emitting. Recent colours are rebuilt as menu actions just above "다른 색…" each
 * time setRecentColours is called.
 */
#include "workspace/annotate/MarkToolStrip.h"

#include "workspace/annotate/FlowLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace workspace::annotate {

namespace {

// Fixed colours offered first in the colour menu, in this order; each becomes a swatch action
// whose text is the colour's name.
const QRgb kColours[] = {0xe02020, 0xff8c00, 0xffd700, 0x20a040, 0x1e64dc,
                         0x8a2be2, 0x000000, 0x808080, 0xffffff, 0xff1493};

// Fills a 16 by 16 pixmap with the colour and frames it in dark grey, so a colour close to the
// menu background still shows its edge. drawRect of 15 by 15 with a one-pixel pen lands on the
// outermost pixels.
QIcon swatch(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Flat command button that does not take keyboard focus when clicked, so a click leaves focus
// where it was.
QToolButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// With keyboard tracking off, valueChanged fires only when typing is finished (Enter, focus loss
// or the arrows), not on every keystroke. Typing 24 therefore does not first emit a style with
// width 2.
QSpinBox* spin(QWidget* parent, const QString& name, int low, int high, const QString& suffix) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setSuffix(suffix);
    s->setKeyboardTracking(false);
    return s;
}

} // namespace

MarkToolStrip::MarkToolStrip(QWidget* page, QActionGroup* tools)
    : QFrame(page) {
    setObjectName(QStringLiteral("MarkToolStrip"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // FlowLayout places the controls in rows and wraps them. The horizontal Ignored policy lets
    // the strip be narrower than all controls in one row. Height-for-width lets the page give it
    // the height of the extra rows.
    auto* flow = new FlowLayout(this, 2);
    flow->setContentsMargins(4, 2, 4, 2);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // One button per action, in the group's order. setDefaultAction makes the button show the
    // action's icon, text, tooltip and checked state, and trigger the action when clicked. The key
    // in tools_ is the action's data, the tool number, which toolButton looks up.
    for (QAction* action : tools->actions()) {
        auto* b = new QToolButton(this);
        b->setObjectName(action->objectName());
        b->setDefaultAction(action);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(20, 20));
        tools_.insert(action->data().toInt(), b);
        flow->addWidget(b);
    }

    // Undo, redo and delete are kept as members because setHistory enables and disables them;
    // apply and done only need their clicks forwarded.
    undo_ = button(this, QStringLiteral("markUndo"), QStringLiteral("되돌리기"));
    redo_ = button(this, QStringLiteral("markRedo"), QStringLiteral("다시 실행"));
    delete_ = button(this, QStringLiteral("markDelete"), QStringLiteral("삭제"));
    QToolButton* apply = button(this, QStringLiteral("markApply"), QStringLiteral("적용"));
    QToolButton* done = button(this, QStringLiteral("markDone"), QStringLiteral("완료"));
    undo_->setToolTip(QStringLiteral("되돌리기 (Ctrl+Z)"));
    redo_->setToolTip(QStringLiteral("다시 실행 (Ctrl+Y)"));
    delete_->setToolTip(QStringLiteral("선택한 표시 삭제 (Delete)"));
    apply->setToolTip(QStringLiteral("표시를 그림에 합치고 편집을 마칩니다"));
    done->setToolTip(QStringLiteral("편집을 마칩니다 (표시는 다시 고칠 수 있습니다) (Esc)"));
    QToolButton* resize = button(this, QStringLiteral("markResize"), QStringLiteral("크기"));
    resize->setPopupMode(QToolButton::InstantPopup);
    resize->setToolTip(QStringLiteral("그림 크기 바꾸기 (표시도 함께, 되돌릴 수 있음)"));
    // Each entry emits resizeChosen with its own percentage captured by value; for example, the
    // 150% entry emits 150. InstantPopup opens this menu on a plain click.
    auto* sizes = new QMenu(resize);
    for (int percent : {25, 50, 75, 150, 200}) {
        QAction* a = sizes->addAction(QStringLiteral("%1%").arg(percent));
        connect(a, &QAction::triggered, this, [this, percent] { emit resizeChosen(percent); });
    }
    resize->setMenu(sizes);
    // Resize and the commands follow the tool buttons in the flow in this order.
    for (QToolButton* b : {resize, undo_, redo_, delete_, apply, done})
        flow->addWidget(b);
    connect(undo_, &QToolButton::clicked, this, &MarkToolStrip::undoClicked);
    connect(redo_, &QToolButton::clicked, this, &MarkToolStrip::redoClicked);
    connect(delete_, &QToolButton::clicked, this, &MarkToolStrip::deleteClicked);
    connect(apply, &QToolButton::clicked, this, &MarkToolStrip::applyClicked);
    connect(done, &QToolButton::clicked, this, &MarkToolStrip::doneClicked);

    styleTarget_ = new QLabel(this);
    styleTarget_->setObjectName(QStringLiteral("markStyleTarget"));
    flow->addWidget(styleTarget_);
    // Shows the text for new marks until the owner reports a selected mark.
    setStyleTarget(false);

    colourButton_ = button(this, QStringLiteral("markColour"), QStringLiteral("색"));
    colourButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    colourButton_->setPopupMode(QToolButton::InstantPopup);
    // Colour menu layout: the fixed swatches, a separator, then the recent colours, and last the
    // dialog entry. setRecentColours inserts the recent colours later, before moreColours_.
    auto* colours = new QMenu(colourButton_);
    for (QRgb rgb : kColours) {
        const QColor colour(rgb);
        QAction* a = colours->addAction(swatch(colour), colour.name());
        connect(a, &QAction::triggered, this, [this, colour] { chooseColour(colour); });
    }
    colours->addSeparator();
    moreColours_ = colours->addAction(QStringLiteral("다른 색…"));
    moreColours_->setObjectName(QStringLiteral("markMoreColours"));
    // Opens the standard colour dialog at the current colour. A cancelled dialog returns an
    // invalid colour, which is ignored.
    connect(moreColours_, &QAction::triggered, this, [this] {
        const QColor colour = QColorDialog::getColor(style_.colour, this, QStringLiteral("색 고르기"));
        if (colour.isValid()) chooseColour(colour);
    });
    colourButton_->setMenu(colours);
    colourButton_->setToolTip(QStringLiteral("색: 고정된 색, 최근에 쓴 색, 다른 색… (스포이트: I)"));
    flow->addWidget(colourButton_);

    // The ranges match those noted for MarkStyle's fields. Opacity steps by 10, so the arrows walk
    // 10, 20 … 100.
    width_ = spin(this, QStringLiteral("markWidth"), 1, 60, QString());
    opacity_ = spin(this, QStringLiteral("markOpacity"), 10, 100, QStringLiteral("%"));
    fontSize_ = spin(this, QStringLiteral("markFontSize"), 8, 200, QString());
    opacity_->setSingleStep(10);
    filled_ = new QCheckBox(QStringLiteral("채우기"), this);
    filled_->setObjectName(QStringLiteral("markFilled"));
    filled_->setFocusPolicy(Qt::NoFocus);
    // Each label comes before its box. Every box change goes through emitStyle, which rereads all
    // controls rather than only the one that changed.
    for (auto [label, box] : {std::pair{"굵기", width_}, {"불투명", opacity_}, {"글자 크기", fontSize_}}) {
        flow->addWidget(new QLabel(QString::fromUtf8(label), this));
        flow->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &MarkToolStrip::emitStyle);
    }
    flow->addWidget(filled_);
    connect(filled_, &QCheckBox::toggled, this, &MarkToolStrip::emitStyle);

    // Makes a focusless check box with caption and tooltip, appends it to the flow and wires it to
    // emitStyle. The flow order is therefore the order of these calls.
    auto check = [this, flow](const char* name, const char* caption, const char* tip) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFocusPolicy(Qt::NoFocus);
        box->setToolTip(QString::fromUtf8(tip));
        flow->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &MarkToolStrip::emitStyle);
        return box;
    };
    dashed_ = check("markDashed", "점선", "펜, 직선, 화살표, 도형의 선을 점선으로");
    doubleHead_ = check("markDoubleHead", "양쪽 화살촉", "화살표의 양 끝에 화살촉");
    // Its index is stored as MarkStyle::textBox, so the three items must stay in the order 0 none,
    // 1 box, 2 rounded box.
    textBox_ = new QComboBox(this);
    textBox_->setObjectName(QStringLiteral("markTextBox"));
    textBox_->setFocusPolicy(Qt::NoFocus);
    textBox_->addItems(
        {QStringLiteral("배경 없음"), QStringLiteral("상자 배경"), QStringLiteral("둥근 상자 배경")});
    textBox_->setToolTip(QStringLiteral("글자 뒤의 상자: 어떤 바탕에서도 읽히게"));
    flow->addWidget(textBox_);
    connect(textBox_, &QComboBox::currentIndexChanged, this, &MarkToolStrip::emitStyle);
    outline_ = check("markOutline", "외곽선", "글자 둘레에 대비되는 테두리");
    bold_ = check("markBold", "굵게", "굵은 글자");
    font_ = new QFontComboBox(this);
    font_->setObjectName(QStringLiteral("markFont"));
    font_->setFocusPolicy(Qt::NoFocus);
    font_->setMaximumWidth(160);
    font_->setToolTip(QStringLiteral("글꼴"));
    flow->addWidget(font_);
    connect(font_, &QFontComboBox::currentFontChanged, this, &MarkToolStrip::emitStyle);

    // Above the picture, never over it.
    if (auto* layout = qobject_cast<QBoxLayout*>(page->layout())) layout->insertWidget(0, this);
    // A child created for a page that is already visible stays hidden until it is shown.
    show();
}

MarkToolStrip::~MarkToolStrip() = default;

void MarkToolStrip::setStyleTarget(bool selectedMark) {
    styleTarget_->setText(selectedMark ? QStringLiteral("선택한 표시:") : QStringLiteral("새 표시:"));
}

// The colour has no control of its own to read back, so it goes into style_ here before emitStyle
// copies the other controls.
void MarkToolStrip::chooseColour(const QColor& colour) {
    style_.colour = colour;
    showColour(colour);
    emitStyle();
}

// Replaces the previous recent actions; deleting them removes them from the menu. Each new action
// is inserted before moreColours_, so the list keeps its given order between the separator and the
// dialog entry. An empty list leaves the menu without recent colours.
void MarkToolStrip::setRecentColours(const QList<QColor>& colours) {
    QMenu* menu = colourButton_->menu();
    qDeleteAll(recentActions_);
    recentActions_.clear();
    for (const QColor& colour : colours) {
        auto* a = new QAction(swatch(colour), QStringLiteral("최근: %1").arg(colour.name()), menu);
        connect(a, &QAction::triggered, this, [this, colour] { chooseColour(colour); });
        menu->insertAction(moreColours_, a);
        recentActions_.append(a);
    }
}

void MarkToolStrip::showColour(const QColor& colour) {
    colourButton_->setIcon(swatch(colour));
}

// showing_ stays true while every control is set, so the valueChanged, toggled and index signals
// that reach emitStyle return early and no styleChosen goes out for values that came from outside.
// The clamp keeps a stored textBox within the combo's three items; for example, 5 shows as 2. An
// empty family selects the default font.
void MarkToolStrip::setStyle(const MarkStyle& style) {
    showing_ = true;
    style_ = style;
    showColour(style.colour);
    width_->setValue(style.width);
    opacity_->setValue(style.opacity);
    fontSize_->setValue(style.fontSize);
    filled_->setChecked(style.filled);
    textBox_->setCurrentIndex(std::clamp(style.textBox, 0, 2));
    outline_->setChecked(style.outline);
    bold_->setChecked(style.bold);
    dashed_->setChecked(style.dashed);
    doubleHead_->setChecked(style.doubleHead);
    font_->setCurrentFont(style.fontFamily.isEmpty() ? QFont() : QFont(style.fontFamily));
    showing_ = false;
}

// Builds the style from the controls plus the colour already in style_, then emits it. Nothing is
// emitted while setStyle is filling the controls.
void MarkToolStrip::emitStyle() {
    if (showing_) return;
    style_.width = width_->value();
    style_.opacity = opacity_->value();
    style_.fontSize = fontSize_->value();
    style_.filled = filled_->isChecked();
    style_.textBox = textBox_->currentIndex();
    style_.outline = outline_->isChecked();
    style_.bold = bold_->isChecked();
    style_.dashed = dashed_->isChecked();
    style_.doubleHead = doubleHead_->isChecked();
    // The program's own font stays "no choice", so a later change of it still applies.
    const QString family = font_->currentFont().family();
    style_.fontFamily = family == QFont().family() ? QString() : family;
    emit styleChosen(style_);
}

// Disabled buttons cannot be clicked, so the matching signals stay silent until the buttons are
// enabled again.
void MarkToolStrip::setHistory(bool canUndo, bool canRedo, bool canDelete) {
    undo_->setEnabled(canUndo);
    redo_->setEnabled(canRedo);
    delete_->setEnabled(canDelete);
}

} // namespace workspace::annotate
