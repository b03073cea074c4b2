/*
 * Builds the guide tab as three columns in a horizontal layout: a fixed 97-pixel sunken panel, a
 * 3-pixel gap, and a stretching area that holds the guide browser. The left panel holds nine
 * stacked guide buttons placed by absolute coordinates, with an options box pinned to its foot by
 * a vertical layout. Each button and check box gets a tooltip and a status tip, both derived from
 * one hint text. The widgets are kept in the public pointer fields declared in the header, and the
 * buttons also carry object names.
 */
#include "app/GuideTab.h"

#include "core/HintText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {
// Light blue fill shared by Panel5 and Panel3.
const QColor kPanelColour(193, 218, 249);

// No layout manages these labels, so adjustSize is what sizes each one to its text.
QLabel* label(const QString& text, QWidget* parent, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The tooltip and status tip both come from the one hint text, through core::shortHint and
// core::longHint; every hint given in this file has the form "short|long".
void setHint(QWidget* w, const QString& hint) {
    w->setToolTip(core::shortHint(hint));
    w->setStatusTip(core::longHint(hint));
}

// A child widget paints its palette's Window colour only with autoFillBackground on; the Button
// role is set to the same colour as well.
void colour(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
}

// Gives a button fixed geometry, autoDefault off and a pointing-hand cursor; the style sheet
// paints it in the given face colour and turns it cyan with blue text under the mouse.
QPushButton* button(QWidget* parent, const QString& caption, const QString& hint, int x, int y, int w, int h,
                    const QColor& face) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid rgb(150,175,215); padding: 0; }"
                       "QPushButton:hover { background: rgb(128,255,255); color: blue; }")
            .arg(face.name()));
    setHint(b, hint);
    return b;
}
} // namespace

GuideTab::GuideTab(QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel5 = frame;
    // The fixed width of 97 holds the absolutely placed buttons, which sit at x 11 with width 75
    // and so end at x 86.
    Panel5->setFixedWidth(97);
    colour(Panel5, kPanelColour);

    // The main colour matches the hover colour, and only Button1 gets it; the other buttons use
    // the pale colour.
    const QColor main(128, 255, 255);
    const QColor other(232, 242, 255);
    struct Spec {
        QPushButton** target;
        const char* caption;
        const char* hint;
        int y;
    };
    // y rises by 25 per button: each is 20 high with a 5-pixel gap, so Button9 at y 210 ends at
    // 230.
    const Spec specs[] = {
        {&Button1, "메인페이지", "메인페이지|Pixora 메인 페이지 접속", 10},
        {&Button2, "텍스트캡쳐", "텍스트캡쳐|접속된 페이지 텍스트 캡쳐", 35},
        {&Button3, "텍스트열람", "텍스트열람|텍스트 파일 열람", 60},
        {&Button4, "사용안내문", "사용안내문|프로그램 사용안내문", 85},
        {&Button5, "사용설명서", "사용설명서|사용설명서 게시판 열람", 110},
        {&Button6, "최신자료실", "최신자료실|최신 프로그램 자료실 접속", 135},
        {&Button7, "Pixora자료실", "Pixora자료실|Pixora 구버전 자료실 접속", 160},
        {&Button8, "기본크기로", "기본크기로|Pixora 화면 크기 기본으로", 185},
        {&Button9, "개발사접속", "개발사접속|Veltrane로 접속", 210},
    };
    // Each button is made from its spec, and its object name is first set to its caption text.
    for (const Spec& s : specs) {
        *s.target = button(Panel5, QString::fromUtf8(s.caption), QString::fromUtf8(s.hint), 11, s.y, 75, 20,
                           s.target == &Button1 ? main : other);
        (*s.target)->setObjectName(QString::fromUtf8(s.caption));
    }
    // These names replace the caption-based names set in the loop, so each button ends up named
    // after its field.
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5->setObjectName(QStringLiteral("Button5"));
    Button6->setObjectName(QStringLiteral("Button6"));
    Button7->setObjectName(QStringLiteral("Button7"));
    Button8->setObjectName(QStringLiteral("Button8"));
    Button9->setObjectName(QStringLiteral("Button9"));

    // The stretch above Panel3 pushes it to the bottom of Panel5. The buttons are not in this
    // layout, so they keep their absolute places. Side margins of 1 leave 97 - 2 = 95, which
    // equals Panel3's fixed width.
    auto* column = new QVBoxLayout(Panel5);
    column->setContentsMargins(1, 0, 1, 1);
    column->addStretch(1);
    Panel3 = new QWidget(Panel5);
    Panel3->setFixedSize(95, 82);
    colour(Panel3, kPanelColour);
    column->addWidget(Panel3);

    CheckText1 = new QCheckBox(Panel3);
    CheckText1->move(8, 9);
    setHint(CheckText1,
            QStringLiteral("첵크되면 캡춰시 텍스트 안 나타남|첵크되면 텍스트 캡춰시 텍스트 안 나타남"));
    label(QStringLiteral("TEXT"), Panel3, 26, 10);
    label(QStringLiteral("옵션"), Panel3, 60, 10);

    CheckWeb1 = new QCheckBox(Panel3);
    CheckWeb1->move(8, 29);
    setHint(CheckWeb1,
            QStringLiteral("첵크되면 즐겨찾기시 외부로 접속|첵크되면 즐겨찾기시 Pixora 외부로 접속"));
    label(QStringLiteral("외부"), Panel3, 26, 30);
    label(QStringLiteral("/"), Panel3, 52, 30);
    label(QStringLiteral("내부"), Panel3, 60, 30);

    // URL, back and forward buttons share one row at y 54, at x 8, 36 and 63.
    WbButton1 = button(Panel3, QStringLiteral("URL"),
                       QStringLiteral("사이트 주소로 접속|사이트 주소(url)로 접속"), 8, 54, 23, 21, other);
    WbButton1->setObjectName(QStringLiteral("WbButton1"));
    WbButton2 =
        button(Panel3, QStringLiteral("◀"), QStringLiteral("이전으로|이전 페이지로"), 36, 54, 22, 21, other);
    WbButton2->setObjectName(QStringLiteral("WbButton2"));
    WbButton3 =
        button(Panel3, QStringLiteral("▶"), QStringLiteral("다음으로|다음 페이지로"), 63, 54, 22, 21, other);
    WbButton3->setObjectName(QStringLiteral("WbButton3"));
    // Only the URL caption gets a 9-pixel font, since its button is just 23 pixels wide.
    QFont small = WbButton1->font();
    small.setPixelSize(9);
    WbButton1->setFont(small);

    row->addWidget(Panel5);
    Panel6 = new QWidget(this);
    Panel6->setFixedWidth(3);
    row->addWidget(Panel6);
    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* browserArea = new QVBoxLayout(Panel7);
    browserArea->setContentsMargins(0, 0, 0, 0);
    // With stretch factor 1, Panel7 takes all the width left over after the 97 + 3 fixed pixels.
    row->addWidget(Panel7, 1);
}

} // namespace app
