#include "workspace/StretchPaint.h"

#include "workspace/ZoomMath.h"

#include <QPaintEngine>
#include <QPainter>
#include <cstring>
#include <vector>

namespace workspace {

namespace {

// The painter's target when it is a plain 32-bit image reached by a whole-pixel translation: the
// raster backing store of a window, or an image a control is rendered into.
struct DirectTarget {
    QImage* image = nullptr;
    QPoint offset;
    QRegion systemClip; // device coordinates; empty for none
};

DirectTarget directTarget(QPainter& painter, const QImage& picture) {
    if (picture.format() != QImage::Format_RGB32) return {};
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return {};
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return {};
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    // A scaled backing store qualifies too, once the painter maps whole device pixels.
    if (!image->isDetached()) return {};
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return {};
    const QPoint offset(qRound(t.dx()), qRound(t.dy()));
    if (QPointF(offset) != QPointF(t.dx(), t.dy())) return {};
    return {image, offset, engine->systemClip()};
}

// Nearest-pixel stretch straight into the target's rows. Rows that repeat a picture row (zoom above
// 100 %) are copies of the row above, so a zoomed viewport costs about what an unzoomed one does.
void stretchInto(const DirectTarget& target, const QImage& picture, QSize controlSize, const QRect& rect) {
    QImage& dst = *target.image;
    const QRect onDevice = rect.translated(target.offset) & dst.rect();
    if (onDevice.isEmpty()) return;
    const QRect area = onDevice.translated(-target.offset);
    const int pw = picture.width(), ph = picture.height();
    const int cw = controlSize.width(), ch = controlSize.height();
    const size_t rowBytes = size_t(area.width()) * 4;
    const bool sameWidth = pw == cw;
    std::vector<int> columns;
    if (!sameWidth) {
        columns.resize(area.width());
        for (int i = 0; i < area.width(); ++i)
            columns[i] = qBound(0, pictureCoordinate(area.x() + i, cw, pw), pw - 1);
    }
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    int previousRow = -1;
    const quint32* previousLine = nullptr;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(dstBits + qsizetype(y + target.offset.y()) * dstStride) +
                     area.x() + target.offset.x();
        const int row = qBound(0, pictureCoordinate(y, ch, ph), ph - 1);
        if (row == previousRow) {
            std::memcpy(line, previousLine, rowBytes);
        } else {
            const auto* src = reinterpret_cast<const quint32*>(picture.constScanLine(row));
            if (sameWidth)
                std::memcpy(line, src + area.x(), rowBytes);
            else
                for (int i = 0; i < area.width(); ++i)
                    line[i] = src[columns[i]];
        }
        previousRow = row;
        previousLine = line;
    }
}

} // namespace

void paintStretched(QPainter& painter, const QImage& picture, QSize controlSize, const QRegion& region) {
    const QRect control(QPoint(0, 0), controlSize);
    if (const DirectTarget target = directTarget(painter, picture); target.image) {
        QRegion area = region & control;
        if (!target.systemClip.isEmpty()) area &= target.systemClip.translated(-target.offset);
        for (const QRect& r : area)
            stretchInto(target, picture, controlSize, r);
        return;
    }
    // Other targets (printing, scaled screens, pictures with alpha): the painter stretches, limited to
    // the region, with the same pixel choice as above up to rounding.
    const double sx = double(picture.width()) / controlSize.width();
    const double sy = double(picture.height()) / controlSize.height();
    painter.save();
    painter.setClipRegion(region);
    for (const QRect& r : region) {
        const QRect part = r & control;
        if (part.isEmpty()) continue;
        const int left = qBound(0, pictureCoordinate(part.left(), controlSize.width(), picture.width()),
                                picture.width() - 1);
        const int top = qBound(0, pictureCoordinate(part.top(), controlSize.height(), picture.height()),
                               picture.height() - 1);
        const int right = qBound(0, pictureCoordinate(part.right(), controlSize.width(), picture.width()),
                                 picture.width() - 1);
        const int bottom = qBound(0, pictureCoordinate(part.bottom(), controlSize.height(), picture.height()),
                                  picture.height() - 1);
        const QRect source(QPoint(left, top), QPoint(right, bottom));
        const QRectF target(source.x() / sx, source.y() / sy, source.width() / sx, source.height() / sy);
        painter.drawImage(target, picture, source);
    }
    painter.restore();
}

} // namespace workspace
