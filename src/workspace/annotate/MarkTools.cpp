/*
 * Describes the editor's tools and turns them into icons and actions. toolInfos is the one ordered
 * list that the other functions read. toolInfo looks a tool up in it, and makeToolActions creates
 * one checkable action per entry in that order and stores the tool's number as the action's data.
 * toolOf reads that number back. Icons are painted at run time onto transparent 20 by 20 pixmaps
 * with antialiasing.
 */
#include "workspace/annotate/MarkTools.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace workspace::annotate {

// Built once, on the first call. The order here is the order of the actions and hence of the
// strip's tool buttons; each key becomes its action's shortcut.
const QList<ToolInfo>& toolInfos() {
    static const QList<ToolInfo> infos = {
        {Tool::Select, "toolSelect", QStringLiteral("선택"), QKeySequence(Qt::Key_V)},
        {Tool::Pen, "toolPen", QStringLiteral("펜"), QKeySequence(Qt::Key_P)},
        {Tool::Line, "toolLine", QStringLiteral("직선"), QKeySequence(Qt::Key_L)},
        {Tool::Arrow, "toolArrow", QStringLiteral("화살표"), QKeySequence(Qt::Key_A)},
        {Tool::Rectangle, "toolRectangle", QStringLiteral("사각형"), QKeySequence(Qt::Key_R)},
        {Tool::Ellipse, "toolEllipse", QStringLiteral("타원"), QKeySequence(Qt::Key_E)},
        {Tool::Highlighter, "toolHighlighter", QStringLiteral("형광펜"), QKeySequence(Qt::Key_H)},
        {Tool::Text, "toolText", QStringLiteral("글자"), QKeySequence(Qt::Key_T)},
        {Tool::Step, "toolStep", QStringLiteral("번호"), QKeySequence(Qt::Key_N)},
        {Tool::Pixelate, "toolPixelate", QStringLiteral("모자이크"), QKeySequence(Qt::Key_M)},
        {Tool::Blur, "toolBlur", QStringLiteral("흐리게"), QKeySequence(Qt::Key_B)},
        {Tool::Eyedropper, "toolEyedropper", QStringLiteral("스포이트"), QKeySequence(Qt::Key_I)},
        {Tool::Crop, "toolCrop", QStringLiteral("자르기"), QKeySequence(Qt::Key_C)},
    };
    return infos;
}

// Linear search; a tool not in the list yields the first entry, Select, instead of failing.
const ToolInfo& toolInfo(Tool tool) {
    for (const ToolInfo& info : toolInfos())
        if (info.tool == tool) return info;
    return toolInfos().first();
}

QString toolTipOf(const ToolInfo& info) {
    // NativeText renders the key the way the platform shows shortcuts.
    return QStringLiteral("%1 (%2)").arg(info.caption, info.key.toString(QKeySequence::NativeText));
}

QIcon toolIcon(Tool tool) {
    // Each tool is drawn with a fixed dark grey ink and a 1.6-pixel round pen unless its case sets
    // its own pen or brush. Coordinates are pixels of the 20 by 20 square.
    constexpr int kSide = 20;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (tool) {
    // A closed pointer-arrow outline filled white.
    case Tool::Select: {
        QPainterPath arrow;
        arrow.moveTo(5, 3);
        arrow.lineTo(5, 16);
        arrow.lineTo(8.5, 12.5);
        arrow.lineTo(11, 17.5);
        arrow.lineTo(13, 16.5);
        arrow.lineTo(10.5, 11.5);
        arrow.lineTo(15, 11.5);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case Tool::Pen: {
        QPainterPath s;
        s.moveTo(3, 15);
        s.cubicTo(6, 4, 10, 18, 17, 5);
        p.drawPath(s);
        break;
    }
    case Tool::Line:
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case Tool::Arrow:
        p.drawLine(QPointF(3, 17), QPointF(15, 5));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(17, 3), QPointF(9.5, 5.5), QPointF(14.5, 10.5)}));
        break;
    case Tool::Rectangle:
        p.drawRect(QRectF(3, 5, 14, 10));
        break;
    case Tool::Ellipse:
        p.drawEllipse(QRectF(2.5, 4.5, 15, 11));
        break;
    // A 6-pixel-wide yellow band with flat ends under a thin ink line.
    case Tool::Highlighter:
        p.setPen(QPen(QColor(255, 210, 0), 6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2, 13), QPointF(18, 13));
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(4, 7), QPointF(16, 7));
        break;
    case Tool::Text: {
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("T"));
        break;
    }
    case Tool::Step: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x20, 0x20));
        p.drawEllipse(QRectF(2, 2, 16, 16));
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, QStringLiteral("1"));
        break;
    }
    // A 4 by 4 grid of 4-pixel cells from 2 to 18, with greys taken from the formula. Cell x 1, y
    // 0 gives (7 % 4) * 50 + 60 = 210, and cell 0, 0 gives 60; only 60, 110, 160 and 210 occur.
    case Tool::Pixelate:
        p.setPen(Qt::NoPen);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                p.setBrush(QColor::fromHsv(0, 0, 60 + ((x * 7 + y * 5) % 4) * 50));
                p.drawRect(QRectF(2 + x * 4, 2 + y * 4, 4, 4));
            }
        break;
    // Two L-shaped polylines that overlap like crop corners.
    case Tool::Crop:
        p.drawPolyline(QPolygonF({QPointF(5, 1), QPointF(5, 15), QPointF(19, 15)}));
        p.drawPolyline(QPolygonF({QPointF(1, 5), QPointF(15, 5), QPointF(15, 19)}));
        break;
    case Tool::Eyedropper:
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 16), QPointF(12, 8));
        p.setBrush(ink);
        p.drawEllipse(QRectF(11, 3, 6, 6));
        break;
    // A disc that fades from ink at the centre to transparent at radius 8.
    case Tool::Blur: {
        QRadialGradient g(QPointF(10, 10), 8);
        g.setColorAt(0, ink);
        g.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        break;
    }
    }
    // Painting is ended before the pixmap is wrapped in an icon.
    p.end();
    return QIcon(pixmap);
}

// A yellow pencil body with a dark tip, above a short red line.
QIcon editModeIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.4));
    p.setBrush(QColor(255, 200, 60));
    p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(13, 4), QPointF(16, 7), QPointF(7, 16)}));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(7, 16), QPointF(2.5, 17.5)}));
    p.setPen(QPen(QColor(0xe0, 0x20, 0x20), 2));
    p.drawLine(QPointF(10, 18), QPointF(18, 18));
    p.end();
    return QIcon(pixmap);
}

// A blue round head with a stem and a crossbar.
QIcon pinIcon() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.4));
    p.setBrush(QColor(0x1e, 0x64, 0xdc));
    p.drawEllipse(QRectF(6, 2, 8, 8));
    p.drawLine(QPointF(10, 10), QPointF(10, 18));
    p.drawLine(QPointF(5, 10), QPointF(15, 10));
    p.end();
    return QIcon(pixmap);
}

// Exclusive, so checking one tool unchecks the previous one. The actions are children of the
// group, and the group of parent.
QActionGroup* makeToolActions(QObject* parent) {
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    for (const ToolInfo& info : toolInfos()) {
        auto* action = new QAction(toolIcon(info.tool), info.caption, group);
        action->setObjectName(QString::fromLatin1(info.objectName));
        action->setCheckable(true);
        action->setShortcut(info.key);
        action->setToolTip(toolTipOf(info));
        action->setStatusTip(QLatin1Char('|') + info.caption);
        // The tool's number, read back by toolOf and used by the strip as the key of its tool
        // buttons.
        action->setData(int(info.tool));
    }
    return group;
}

// A null action maps to Select; any other action's data is cast back to Tool.
Tool toolOf(const QAction* action) {
    return action ? Tool(action->data().toInt()) : Tool::Select;
}

} // namespace workspace::annotate
