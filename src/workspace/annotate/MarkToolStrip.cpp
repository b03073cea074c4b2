#include "workspace/annotate/MarkToolStrip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace workspace::annotate {

namespace {

struct ToolSpec {
    Tool tool;
    const char* name;
    const char* caption;
};

const ToolSpec kTools[] = {
    {Tool::Select, "toolSelect", "선택"},
    {Tool::Pen, "toolPen", "펜"},
    {Tool::Line, "toolLine", "직선"},
    {Tool::Arrow, "toolArrow", "화살표"},
    {Tool::Rectangle, "toolRectangle", "사각형"},
    {Tool::Ellipse, "toolEllipse", "타원"},
    {Tool::Highlighter, "toolHighlighter", "형광펜"},
    {Tool::Text, "toolText", "글자"},
    {Tool::Step, "toolStep", "번호"},
    {Tool::Pixelate, "toolPixelate", "모자이크"},
    {Tool::Blur, "toolBlur", "흐리게"},
};

const QRgb kColours[] = {0xe02020, 0xff8c00, 0xffd700, 0x20a040, 0x1e64dc,
                         0x8a2be2, 0x000000, 0x808080, 0xffffff, 0xff1493};

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

QToolButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QSpinBox* spin(QWidget* parent, const QString& name, int low, int high, const QString& suffix) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setSuffix(suffix);
    s->setKeyboardTracking(false);
    return s;
}

} // namespace

MarkToolStrip::MarkToolStrip(QWidget* page)
    : QFrame(page) {
    setObjectName(QStringLiteral("MarkToolStrip"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(1);
    auto* toolRow = new QHBoxLayout;
    auto* styleRow = new QHBoxLayout;
    toolRow->setSpacing(1);
    styleRow->setSpacing(3);
    rows->addLayout(toolRow);
    rows->addLayout(styleRow);

    toolGroup_ = new QButtonGroup(this);
    toolGroup_->setExclusive(true);
    for (const ToolSpec& spec : kTools) {
        QToolButton* b = button(this, QString::fromLatin1(spec.name), QString::fromUtf8(spec.caption));
        b->setCheckable(true);
        toolGroup_->addButton(b, int(spec.tool));
        tools_.insert(int(spec.tool), b);
        toolRow->addWidget(b);
    }
    connect(toolGroup_, &QButtonGroup::idClicked, this, [this](int id) { emit toolChosen(Tool(id)); });

    colourButton_ = button(this, QStringLiteral("markColour"), QStringLiteral("색"));
    colourButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    colourButton_->setPopupMode(QToolButton::InstantPopup);
    auto* colours = new QMenu(colourButton_);
    for (QRgb rgb : kColours) {
        const QColor colour(rgb);
        QAction* a = colours->addAction(swatch(colour), colour.name());
        connect(a, &QAction::triggered, this, [this, colour] {
            style_.colour = colour;
            showColour(colour);
            emitStyle();
        });
    }
    colourButton_->setMenu(colours);
    styleRow->addWidget(colourButton_);

    width_ = spin(this, QStringLiteral("markWidth"), 1, 60, QString());
    opacity_ = spin(this, QStringLiteral("markOpacity"), 10, 100, QStringLiteral("%"));
    fontSize_ = spin(this, QStringLiteral("markFontSize"), 8, 200, QString());
    opacity_->setSingleStep(10);
    filled_ = new QCheckBox(QStringLiteral("채우기"), this);
    filled_->setObjectName(QStringLiteral("markFilled"));
    filled_->setFocusPolicy(Qt::NoFocus);
    for (auto [label, box] : {std::pair{"굵기", width_}, {"불투명", opacity_}, {"글자 크기", fontSize_}}) {
        styleRow->addWidget(new QLabel(QString::fromUtf8(label), this));
        styleRow->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &MarkToolStrip::emitStyle);
    }
    styleRow->addWidget(filled_);
    connect(filled_, &QCheckBox::toggled, this, &MarkToolStrip::emitStyle);
    styleRow->addStretch();

    undo_ = button(this, QStringLiteral("markUndo"), QStringLiteral("되돌리기"));
    redo_ = button(this, QStringLiteral("markRedo"), QStringLiteral("다시 실행"));
    delete_ = button(this, QStringLiteral("markDelete"), QStringLiteral("삭제"));
    QToolButton* apply = button(this, QStringLiteral("markApply"), QStringLiteral("적용"));
    QToolButton* done = button(this, QStringLiteral("markDone"), QStringLiteral("완료"));
    apply->setToolTip(QStringLiteral("표시를 그림에 합치고 편집을 마칩니다"));
    done->setToolTip(QStringLiteral("편집을 마칩니다 (표시는 다시 고칠 수 있습니다)"));
    for (QToolButton* b : {undo_, redo_, delete_, apply, done})
        toolRow->addWidget(b);
    connect(undo_, &QToolButton::clicked, this, &MarkToolStrip::undoClicked);
    connect(redo_, &QToolButton::clicked, this, &MarkToolStrip::redoClicked);
    connect(delete_, &QToolButton::clicked, this, &MarkToolStrip::deleteClicked);
    connect(apply, &QToolButton::clicked, this, &MarkToolStrip::applyClicked);
    connect(done, &QToolButton::clicked, this, &MarkToolStrip::doneClicked);

    page->installEventFilter(this);
    adjustSize();
    place();
    show();
    raise();
}

void MarkToolStrip::setTool(Tool tool) {
    if (QAbstractButton* b = tools_.value(int(tool))) b->setChecked(true);
}

void MarkToolStrip::showColour(const QColor& colour) {
    colourButton_->setIcon(swatch(colour));
}

void MarkToolStrip::setStyle(const MarkStyle& style) {
    showing_ = true;
    style_ = style;
    showColour(style.colour);
    width_->setValue(style.width);
    opacity_->setValue(style.opacity);
    fontSize_->setValue(style.fontSize);
    filled_->setChecked(style.filled);
    showing_ = false;
}

void MarkToolStrip::emitStyle() {
    if (showing_) return;
    style_.width = width_->value();
    style_.opacity = opacity_->value();
    style_.fontSize = fontSize_->value();
    style_.filled = filled_->isChecked();
    emit styleChosen(style_);
}

void MarkToolStrip::setHistory(bool canUndo, bool canRedo, bool canDelete) {
    undo_->setEnabled(canUndo);
    redo_->setEnabled(canRedo);
    delete_->setEnabled(canDelete);
}

void MarkToolStrip::place() {
    QWidget* page = parentWidget();
    if (!page) return;
    const QSize size = sizeHint();
    resize(qMin(size.width(), page->width()), size.height());
    move(qMax(0, page->width() - width() - 24), 4);
}

bool MarkToolStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QFrame::eventFilter(watched, event);
}

} // namespace workspace::annotate
