#include "controls/TMyHintWindow.h"
#include "core/KoreanFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

const char* const TMyHintWindow::kHintFamily = "굴림";

TMyHintStyle::TMyHintStyle(QStyle* base, int hintPauseMs)
    : QProxyStyle(base)
    , FHintPause(hintPauseMs) {}

int TMyHintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return FHintPause;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QFont TMyHintWindow::hintFont() {
    core::installKoreanFontSubstitutes();
    QFont font(QString::fromUtf8(kHintFamily));
    font.setPointSize(kHintPointSize);
    return font;
}

void TMyHintWindow::install(QApplication& app, int hintPauseMs) {
    // The style goes first: replacing the application style resets the fonts kept per widget class.
    if (auto* style = qobject_cast<TMyHintStyle*>(app.style())) {
        style->setHintPause(hintPauseMs);
    } else {
        // A fresh copy of the present style as the base: the proxy owns its base, and the application
        // deletes the style it replaces.
        QStyle* base = QStyleFactory::create(app.style()->name());
        app.setStyle(new TMyHintStyle(base, hintPauseMs));
    }

    QToolTip::setFont(hintFont());
    QPalette palette = QToolTip::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ToolTipBase, Qt::white);
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    QToolTip::setPalette(palette);
}

void installHintLook(QApplication& app) {
    TMyHintWindow::install(app);
}
