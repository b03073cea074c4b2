// The pointer drawn into a hotkey picture: placed by its hot spot and cut at the picture's edges.
#include "web/HotKeyPointer.h"

#include <gtest/gtest.h>

using web::PointerRecord;

namespace {

constexpr QRgb kBackground = 0xff204060;
constexpr QRgb kOpaque = 0xffff8000;

// A 5 x 4 pointer: opaque except a transparent column 0 and a half-transparent white pixel at (4,3).
QImage pointerImage() {
    QImage image(5, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(kOpaque);
    for (int y = 0; y < 4; ++y)
        image.setPixel(0, y, 0);
    image.setPixel(4, 3, qRgba(128, 128, 128, 128)); // premultiplied white at half strength
    return image;
}

QRgb expectedAt(const PointerRecord& pointer, QPoint pixel) {
    const QPoint local = pixel - (pointer.pos - pointer.hotspot);
    if (!pointer.image.rect().contains(local)) return kBackground;
    const QRgb src = pointer.image.pixel(local); // premultiplied, as the image holds it
    const int a = qAlpha(src);
    const auto over = [&](int s, int d) { return s + (d * (255 - a) + 127) / 255; };
    return qRgb(over(qRed(src), qRed(kBackground)), over(qGreen(src), qGreen(kBackground)),
                over(qBlue(src), qBlue(kBackground)));
}

} // namespace

TEST(DrawPointer, PlacedByItsHotspotAndCutAtTheEdges) {
    const struct Case {
        const char* name;
        QPoint pos, hotspot;
        int pixelsChanged; // opaque or half-transparent pixels that land inside the 40 x 30 picture
    } cases[] = {
        {"inside", {10, 10}, {1, 2}, 16},
        {"hotspot at the top left", {0, 0}, {0, 0}, 16},
        {"cut at the left and top", {1, 1}, {3, 2}, 9},       // columns 2..4, rows 1..3 land inside
        {"cut at the right and bottom", {39, 29}, {1, 1}, 2}, // columns 0..1 (0 clear), rows 0..1
        {"entirely outside", {60, 10}, {0, 0}, 0},
        {"far outside on the left", {-100, -100}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        QImage bitmap(40, 30, QImage::Format_RGB32);
        bitmap.fill(kBackground);
        const PointerRecord pointer{pointerImage(), c.hotspot, c.pos};
        web::DrawPointer(bitmap, pointer);
        int changed = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb got = bitmap.pixel(x, y), want = expectedAt(pointer, {x, y});
                changed += got != kBackground;
                EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                              std::abs(qBlue(got) - qBlue(want)),
                          3)
                    << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(changed, c.pixelsChanged) << c.name;
        EXPECT_EQ(bitmap.size(), QSize(40, 30));
    }
}

TEST(DrawPointer, NoPointerDrawsNothing) {
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(kBackground);
    const QImage before = bitmap;
    web::DrawPointer(bitmap, PointerRecord{});
    EXPECT_EQ(bitmap, before);
    QImage none;
    web::DrawPointer(none, PointerRecord{pointerImage(), {}, {}}); // no picture: nothing happens
    EXPECT_TRUE(none.isNull());
}
