#include "app/GuideTab.h"

#include "core/HintText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {
QLabel* label(const QString& text, QWidget* parent, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}
} // namespace

GuideTab::GuideTab(QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel5 = new QWidget(this);
    Panel5->setFixedWidth(95);
    Panel5->setAutoFillBackground(true);
    QPalette pal = Panel5->palette();
    pal.setColor(QPalette::Window, QColor(179, 209, 255));
    Panel5->setPalette(pal);
    auto* column = new QVBoxLayout(Panel5);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);

    Panel3 = new QWidget(Panel5);
    Panel3->setFixedSize(95, 82);
    column->addWidget(Panel3);

    const QString textHint =
        QStringLiteral("첵크되면 캡춰시 텍스트 안 나타남|첵크되면 텍스트 캡춰시 텍스트 안 나타남");
    CheckText1 = new QCheckBox(Panel3);
    CheckText1->move(8, 9);
    CheckText1->setToolTip(core::shortHint(textHint));
    CheckText1->setStatusTip(core::longHint(textHint));
    label(QStringLiteral("TEXT"), Panel3, 26, 10);
    label(QStringLiteral("옵션"), Panel3, 60, 10);

    const QString webHint =
        QStringLiteral("첵크되면 즐겨찾기시 외부로 접속|첵크되면 즐겨찾기시 Pixora 외부로 접속");
    CheckWeb1 = new QCheckBox(Panel3);
    CheckWeb1->move(8, 29);
    CheckWeb1->setToolTip(core::shortHint(webHint));
    CheckWeb1->setStatusTip(core::longHint(webHint));
    label(QStringLiteral("외부"), Panel3, 26, 30);
    label(QStringLiteral("/"), Panel3, 52, 30);
    label(QStringLiteral("내부"), Panel3, 60, 30);

    row->addWidget(Panel5);
    auto* browser = new QWidget(this);
    browserArea = new QVBoxLayout(browser);
    browserArea->setContentsMargins(0, 0, 0, 0);
    row->addWidget(browser, 1);
}

} // namespace app
