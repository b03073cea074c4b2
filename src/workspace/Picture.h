#pragma once

#include <QByteArray>
#include <QImage>

namespace workspace {

// The picture of an image page: a bitmap, or a JPEG picture kept in its compressed form
// together with its decoded pixels for display and copying.
class Picture {
public:
    Picture() = default;
    static Picture fromBitmap(const QImage& image);
    static Picture fromJpeg(QByteArray jpegData, QImage decoded);

    bool isEmpty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }
    int width() const { return isEmpty() ? 0 : image_.width(); }
    int height() const { return isEmpty() ? 0 : image_.height(); }
    QSize size() const { return {width(), height()}; }

    // Decoded pixels (a bitmap's own pixels), always opaque Format_RGB32.
    const QImage& image() const { return image_; }
    bool isJpeg() const { return !jpeg_.isEmpty(); }
    const QByteArray& jpegData() const { return jpeg_; }
    // The pixels for drawing on in place. A picture drawn on is a bitmap from then on: its JPEG data
    // no longer describes it.
    QImage& editablePixels() {
        jpeg_.clear();
        return image_;
    }

private:
    QImage image_;
    QByteArray jpeg_;
};

} // namespace workspace
