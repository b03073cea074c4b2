/*
 * Builds what the screen shows during a recording: a red frame made of four thin windows around
 * the recorded area, and a control bar with time, size, pause and stop. controlPlace finds a spot
 * for the bar off the frame. Inputs are in screen device pixels, and frameSide converts them to
 * Qt's logical pixels when placing each window. The bar forwards button clicks as pauseClicked and
 * stopClicked. Its owner feeds back the figures, the pause state and the finishing notice.
 */
#include "record/RecordControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace record {

std::optional<QRect> controlPlace(const QRect& area, QSize control, const QRect& screen) {
    // Placement avoids the frame as well as the area, so the bar never sits on the red border.
    const QRect framed = area.adjusted(-kFrameThickness, -kFrameThickness, kFrameThickness, kFrameThickness);
    const int margin = kControlGap;
    // The centred coordinate is clamped so that a bar centred on a small area near an edge still
    // stays on screen.
    const int centredX = qBound(screen.left(), framed.center().x() - control.width() / 2,
                                screen.right() + 1 - control.width());
    const int centredY = qBound(screen.top(), framed.center().y() - control.height() / 2,
                                screen.bottom() + 1 - control.height());
    // Places are tried in order: below, above, right, left. The first that fits on screen and
    // stays clear of the frame wins. An area filling the screen leaves no candidate, and the
    // result is then empty.
    const QRect candidates[] = {
        QRect(QPoint(centredX, framed.bottom() + 1 + margin), control),
        QRect(QPoint(centredX, framed.top() - margin - control.height()), control),
        QRect(QPoint(framed.right() + 1 + margin, centredY), control),
        QRect(QPoint(framed.left() - margin - control.width(), centredY), control),
    };
    for (const QRect& place : candidates)
        if (screen.contains(place) && !place.intersects(framed)) return place;
    return std::nullopt;
}

namespace {

QWidget* frameSide(const QRect& place) {
    // Transparent for input and never focused, so clicks on the frame reach the window beneath and
    // recording never steals focus.
    auto* side = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                                          Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                                          Qt::WindowDoesNotAcceptFocus);
    side->setObjectName(QStringLiteral("RecordFrame"));
    side->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = side->palette();
    palette.setColor(QPalette::Window, QColor(230, 30, 30));
    side->setPalette(palette);
    side->setAutoFillBackground(true);
    // Geometry is in the screen's device pixels; Qt places windows in its own logical ones.
    const qreal ratio = side->devicePixelRatioF();
    // Both corner and size are divided by the ratio; a ratio that does not divide them evenly can
    // shift the frame by a pixel.
    side->setGeometry(QRect(QPointF(place.topLeft()).toPoint() / ratio, place.size() / ratio));
    return side;
}

} // namespace

RecordFrame::RecordFrame(const QRect& area) {
    const int t = kFrameThickness;
    const QRect outer = area.adjusted(-t, -t, t, t);
    // The top and bottom sides span the outer width, corners included, while the left and right
    // sides cover only the area's height, so no corner is drawn twice.
    sides_.emplace_back(frameSide(QRect(outer.left(), outer.top(), outer.width(), t)));
    sides_.emplace_back(frameSide(QRect(outer.left(), area.bottom() + 1, outer.width(), t)));
    sides_.emplace_back(frameSide(QRect(outer.left(), area.top(), t, area.height())));
    sides_.emplace_back(frameSide(QRect(area.right() + 1, area.top(), t, area.height())));
}

RecordFrame::~RecordFrame() = default;

void RecordFrame::show() {
    for (auto& side : sides_)
        side->show();
}

void RecordFrame::hide() {
    for (auto& side : sides_)
        side->hide();
}

RecordControl::RecordControl()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("RecordControl"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("녹화 중"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(229, 241, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto* dot = new QLabel(QStringLiteral("●"), this);
    dot->setStyleSheet(QStringLiteral("color: rgb(220, 30, 30);"));
    TimeLabel = new QLabel(this);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName(QStringLiteral("SizeLabel"));
    SizeLabel->setMinimumWidth(70);
    PauseButton = new QPushButton(this);
    PauseButton->setObjectName(QStringLiteral("PauseButton"));
    StopButton = new QPushButton(QStringLiteral("중지"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setToolTip(QStringLiteral("녹화 중지 (F12 또는 Esc)"));
    for (QWidget* w : std::initializer_list<QWidget*>{dot, TimeLabel, SizeLabel, PauseButton, StopButton})
        row->addWidget(w);
    connect(PauseButton, &QPushButton::clicked, this, &RecordControl::pauseClicked);
    connect(StopButton, &QPushButton::clicked, this, &RecordControl::stopClicked);
    // Initial texts are set before adjustSize() so the bar is sized to fit them.
    setPaused(false);
    setFigures(0, 0);
    adjustSize();
}

void RecordControl::setFigures(qint64 elapsedMs, qint64 bytes) {
    // For example, 125000 ms gives 125 s, shown as "02:05". Minutes do not wrap into hours: 3725 s
    // shows "62:05".
    const qint64 s = elapsedMs / 1000;
    TimeLabel->setText(
        QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0')));
    // The traditional format uses 1024-based units with one decimal, so 1536 bytes reads "1.5 KB".
    SizeLabel->setText(
        QLocale(QLocale::Korean).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat));
}

void RecordControl::setPaused(bool paused) {
    PauseButton->setText(paused ? QStringLiteral("계속") : QStringLiteral("일시정지"));
}

void RecordControl::setFinishing() {
    // The buttons are hidden so nothing more can be clicked while the file is finished, and
    // adjustSize() refits the bar to the longer text.
    PauseButton->hide();
    StopButton->hide();
    TimeLabel->setText(QStringLiteral("파일을 마무리하는 중..."));
    adjustSize();
}

} // namespace record
