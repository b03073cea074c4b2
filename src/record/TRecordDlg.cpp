/*
 * Builds the recording dialog from a RecordSettings value and reads the user's choices back into
 * one. The constructor sets every control from the given settings. Start accepts the dialog and
 * Cancel rejects it. settings() rebuilds a RecordSettings from the controls as they stand.
 * Combo-box rows and button-group ids are cast straight to and from the enums, so the order of
 * items here must follow the enum order.
 */
#include "record/TRecordDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace record {

// Expects s.source, s.format and s.quality to lie within the three entries of their lists, because
// each one is used directly as a button id or a row index.
TRecordDlg::TRecordDlg(const RecordSettings& s, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRecordDlg"));
    setWindowTitle(QStringLiteral("화면 녹화"));
    auto* column = new QVBoxLayout(this);

    auto* sources = new QGroupBox(QStringLiteral("녹화할 곳"), this);
    auto* sourceColumn = new QVBoxLayout(sources);
    SourceGroup = new QButtonGroup(this);
    const QString sourceTexts[] = {QStringLiteral("화면 전체"), QStringLiteral("영역을 지정하여"),
                                   QStringLiteral("윈도우를 클릭하여")};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(sourceTexts[i], sources);
        SourceGroup->addButton(radio, i);
        sourceColumn->addWidget(radio);
    }
    // button() returns null for an id outside 0..2, so the remembered source must be one of the
    // three.
    SourceGroup->button(int(s.source))->setChecked(true);
    column->addWidget(sources);

    auto* form = new QFormLayout;
    FormatBox = new QComboBox(this);
    // Rows 0..2 follow ClipFormat's order (Mp4, WebM, Gif), so the index and the enum convert both
    // ways.
    FormatBox->addItems({QStringLiteral("MP4 (H.264)"), QStringLiteral("WebM (VP9)"), QStringLiteral("GIF")});
    FormatBox->setCurrentIndex(int(s.format));
    form->addRow(QStringLiteral("파일 형식"), FormatBox);
    FpsBox = new QSpinBox(this);
    // A remembered rate outside 10..60 is clamped by the spin box, so settings() always returns an
    // fps in range.
    FpsBox->setRange(kMinFps, kMaxFps);
    FpsBox->setValue(s.fps);
    form->addRow(QStringLiteral("초당 장면 수"), FpsBox);
    QualityBox = new QComboBox(this);
    // Rows follow ClipQuality's order (Low, Normal, High).
    QualityBox->addItems(
        {QStringLiteral("낮음 (작은 파일)"), QStringLiteral("보통"), QStringLiteral("높음")});
    QualityBox->setCurrentIndex(int(s.quality));
    form->addRow(QStringLiteral("화질"), QualityBox);
    column->addLayout(form);

    PointerCheck = new QCheckBox(QStringLiteral("마우스 포인터도 녹화"), this);
    PointerCheck->setChecked(s.pointer);
    ClicksCheck = new QCheckBox(QStringLiteral("마우스 클릭 강조"), this);
    ClicksCheck->setChecked(s.clicks);
    CountdownCheck = new QCheckBox(QStringLiteral("3초 뒤에 녹화 시작"), this);
    CountdownCheck->setChecked(s.countdown);
    for (QCheckBox* box : {PointerCheck, ClicksCheck, CountdownCheck})
        column->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    StartButton = new QPushButton(QStringLiteral("녹화 시작"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    // Pressing Enter anywhere in the dialog starts the recording.
    StartButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("취소"), this);
    buttons->addWidget(StartButton);
    buttons->addWidget(CancelButton);
    column->addLayout(buttons);
    connect(StartButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

RecordSettings TRecordDlg::settings() const {
    RecordSettings s;
    // The group is exclusive and one radio is checked in the constructor, so checkedId() is 0, 1
    // or 2 here and never -1.
    s.source = RecordSettings::Source(SourceGroup->checkedId());
    s.format = ClipFormat(FormatBox->currentIndex());
    s.fps = FpsBox->value();
    s.quality = ClipQuality(QualityBox->currentIndex());
    s.pointer = PointerCheck->isChecked();
    s.clicks = ClicksCheck->isChecked();
    s.countdown = CountdownCheck->isChecked();
    return s;
}

} // namespace record
