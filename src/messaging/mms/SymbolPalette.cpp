/*
 * Builds a fixed-size frame of clickable labels, one per symbol, laid out in rows of five. A
 * left-button release on any label becomes symbolChosen carrying that label's symbol. The frame
 * filters its own labels' events, so the labels need no subclass of their own.
 */
#include "messaging/mms/SymbolPalette.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace messaging::mms {

const QStringList& SymbolPalette::symbols() {
    // Splitting on an empty string with SkipEmptyParts gives one entry per UTF-16 unit, and each
    // symbol here is a single unit.
    static const QStringList list = QStringLiteral("♤♠♡♥◎♧♣☏☎♨☆★○●￦◇◆□■†△▲▽▼∴◁◀▷▶∵♬♪↔※☞→←↑↓☜《》『』◈①②③④⑤")
                                        .split(QString(), Qt::SkipEmptyParts);
    return list;
}

SymbolPalette::SymbolPalette(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("PanelB"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(1);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    for (int i = 0; i < symbols().size(); ++i) {
        auto* label = new QLabel(symbols()[i], this);
        label->setObjectName(QStringLiteral("LabelB%1").arg(i + 1));
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(16, 16);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        // Index i goes to row i / 5, column i % 5; for example, the seventh symbol (i = 6) sits at
        // row 1, column 1.
        grid->addWidget(label, i / 5, i % 5);
        labels << label;
    }
    setFixedSize(sizeHint());
}

void SymbolPalette::LabelBClick(int index) {
    if (index >= 0 && index < symbols().size()) emit symbolChosen(symbols()[index]);
}

bool SymbolPalette::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A watched object that is not in labels gives index -1, which LabelBClick ignores; the
        // release is consumed either way.
        LabelBClick(int(labels.indexOf(static_cast<QLabel*>(watched))));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace messaging::mms
