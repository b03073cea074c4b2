/*
 * Binds two auto-repeating arrow buttons, and the edit's Up and Down keys, to one stepping
 * routine. That routine reads the edit's text, moves the number by Increment and writes it back.
 */
#include "capture/TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace capture {

TUpDown::TUpDown(QLineEdit* associate, QWidget* parent)
    : QWidget(parent)
    , associate_(associate) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {+1, -1}) {
        auto* b = new QToolButton(this);
        b->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // The buttons take no focus, so the caret stays in the edit while they are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(16);
        b->setObjectName(direction > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        connect(b, &QToolButton::clicked, this, [this, direction] { step(direction); });
        layout->addWidget(b);
    }
    associate_->installEventFilter(this);
}

int TUpDown::stepped(int direction) const {
    bool ok = false;
    const int shown = associate_->text().trimmed().toInt(&ok);
    // For example, with the defaults and the text "2998", a step up gives 2998 + 5 = 3003, which
    // is clamped to 3000.
    const int from = ok ? std::clamp(shown, Min, Max) : Position;
    return std::clamp(from + direction * Increment, Min, Max);
}

void TUpDown::step(int direction) {
    Position = stepped(direction);
    associate_->setText(QString::number(Position));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Consumed so the edit does not also act on the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace capture
