#include "platform/X11ScreenGrabber.h"

#include "platform/X11Support.h"
#include "platform/plain/XcbMonitors.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>
#include <xcb/shm.h>

namespace platform {

namespace {

// Shared segments beyond these counts are released (free ones) or not lent (copied out instead).
constexpr size_t kMaxFreeSegments = 2;
constexpr int kMaxLentSegments = 4;
constexpr size_t kSegmentGranule = 64 * 1024;

// How the root window's pixels lie in memory for a Z-format image.
struct PixelLayout {
    QImage::Format format = QImage::Format_Invalid;
    int bitsPerPixel = 0;
    int scanlinePad = 32;

    qsizetype bytesPerLine(int width) const {
        const qsizetype bits = qsizetype(width) * bitsPerPixel;
        return (bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
    }
};

PixelLayout rootPixelLayout() {
    PixelLayout layout;
    xcb_connection_t* c = x11::connection();
    xcb_screen_t* s = x11::screen();
    if (!c || !s) return layout;
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == s->root_depth) {
            layout.bitsPerPixel = it.data->bits_per_pixel;
            layout.scanlinePad = it.data->scanline_pad;
        }
    }
    const xcb_visualtype_t* visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem && !visual; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == s->root_visual) {
                visual = v.data;
                break;
            }
        }
    }
    const bool hostOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) ==
                           (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    if (!visual || !hostOrder) return layout;
    const auto masks = std::make_tuple(visual->red_mask, visual->green_mask, visual->blue_mask);
    if (layout.bitsPerPixel == 32 && masks == std::make_tuple(0xff0000u, 0xff00u, 0xffu))
        layout.format = QImage::Format_RGB32;
    else if (layout.bitsPerPixel == 32 && masks == std::make_tuple(0xffu, 0xff00u, 0xff0000u))
        layout.format =
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QImage::Format_RGBX8888 : QImage::Format_Invalid;
    else if (layout.bitsPerPixel == 16 && masks == std::make_tuple(0xf800u, 0x7e0u, 0x1fu))
        layout.format = QImage::Format_RGB16;
    else if (layout.bitsPerPixel == 16 && masks == std::make_tuple(0x7c00u, 0x3e0u, 0x1fu))
        layout.format = QImage::Format_RGB555;
    return layout;
}

// Pixels the server delivered, as an RGB32 image of their own (copied or converted).
QImage ownedRgb32(const uchar* data, const QRect& area, const PixelLayout& layout) {
    const QImage view(data, area.width(), area.height(), layout.bytesPerLine(area.width()), layout.format);
    return layout.format == QImage::Format_RGB32 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

} // namespace

struct ShmSegment {
    xcb_shm_seg_t xid = 0;
    uchar* addr = nullptr;
    size_t size = 0;

    ShmSegment() = default;
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;
    // The segment was marked for removal right after the server attached it, so the kernel frees it
    // once both sides have detached (the server at the latest when our connection closes).
    ~ShmSegment() {
        if (addr) shmdt(addr);
    }
};

// Shared segments attached to the server. Taking and attaching happen on the GUI thread; an image
// may hand its segment back from any thread, so the lists are guarded.
class ShmSegmentPool : public std::enable_shared_from_this<ShmSegmentPool> {
public:
    std::shared_ptr<ShmSegment> take(size_t bytes) {
        std::vector<xcb_shm_seg_t> retired;
        std::shared_ptr<ShmSegment> found;
        {
            std::lock_guard lock(mutex_);
            retired.swap(retired_);
            auto best = free_.end();
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if ((*it)->size >= bytes && (best == free_.end() || (*it)->size < (*best)->size)) best = it;
            }
            if (best != free_.end()) {
                found = *best;
                free_.erase(best);
            }
        }
        xcb_connection_t* c = x11::connection();
        for (xcb_shm_seg_t xid : retired)
            xcb_shm_detach(c, xid);
        return found ? found : attachNew(bytes);
    }

    void giveBack(std::shared_ptr<ShmSegment> segment, bool wasLent) {
        std::lock_guard lock(mutex_);
        if (wasLent) --lent_;
        free_.push_back(std::move(segment));
        if (free_.size() > kMaxFreeSegments) {
            auto smallest = std::min_element(free_.begin(), free_.end(),
                                             [](const auto& a, const auto& b) { return a->size < b->size; });
            retired_.push_back((*smallest)->xid);
            free_.erase(smallest);
        }
    }

    // Wraps the segment as an image that returns it to the pool when its last copy is gone;
    // a null image when too many segments are out already.
    QImage lend(const std::shared_ptr<ShmSegment>& segment, const QRect& area, qsizetype bytesPerLine) {
        {
            std::lock_guard lock(mutex_);
            if (lent_ >= kMaxLentSegments) return {};
            ++lent_;
        }
        auto* lease = new Lease{shared_from_this(), segment};
        return QImage(segment->addr, area.width(), area.height(), bytesPerLine, QImage::Format_RGB32,
                      &ShmSegmentPool::endLease, lease);
    }

private:
    struct Lease {
        std::shared_ptr<ShmSegmentPool> pool;
        std::shared_ptr<ShmSegment> segment;
    };

    static void endLease(void* info) {
        auto* lease = static_cast<Lease*>(info);
        lease->pool->giveBack(std::move(lease->segment), true);
        delete lease;
    }

    static std::shared_ptr<ShmSegment> attachNew(size_t bytes) {
        xcb_connection_t* c = x11::connection();
        if (!c) return nullptr;
        const size_t size = (bytes + kSegmentGranule - 1) / kSegmentGranule * kSegmentGranule;
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0) return nullptr;
        auto segment = std::make_shared<ShmSegment>();
        void* addr = shmat(id, nullptr, 0);
        if (addr != reinterpret_cast<void*>(-1)) {
            segment->addr = static_cast<uchar*>(addr);
            segment->size = size;
            segment->xid = xcb_generate_id(c);
            xcb_generic_error_t* error =
                xcb_request_check(c, xcb_shm_attach_checked(c, segment->xid, id, false));
            if (error) {
                std::free(error);
                segment.reset();
            }
        } else {
            segment.reset();
        }
        shmctl(id, IPC_RMID, nullptr);
        return segment;
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<ShmSegment>> free_;
    std::vector<xcb_shm_seg_t> retired_;
    int lent_ = 0;
};

X11ScreenGrabber::X11ScreenGrabber()
    : pool_(std::make_shared<ShmSegmentPool>()) {
    xcb_connection_t* c = x11::connection();
    if (!c) return;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    useShm_ = shm && shm->present;
}

X11ScreenGrabber::~X11ScreenGrabber() = default;

void X11ScreenGrabber::setUseSharedMemory(bool on) {
    xcb_connection_t* c = x11::connection();
    const xcb_query_extension_reply_t* shm = c ? xcb_get_extension_data(c, &xcb_shm_id) : nullptr;
    useShm_ = on && shm && shm->present;
}

QSize X11ScreenGrabber::screenSize() {
    return screenRect().size();
}

QRect X11ScreenGrabber::screenRect() {
    xcb_screen_t* s = x11::screen();
    xcb_connection_t* c = x11::connection();
    if (!s || !c) return {};
    // Read afresh each time: monitors come and go while the program runs.
    const ScreenArea chosen =
        primaryMonitorArea(randrMonitors(c, x11::rootWindow()), s->width_in_pixels, s->height_in_pixels);
    return QRect(chosen.x, chosen.y, chosen.width, chosen.height);
}

QImage X11ScreenGrabber::grabScreen() {
    xcb_screen_t* s = x11::screen();
    xcb_connection_t* c = x11::connection();
    if (!s || !c) return {};
    if (!lastScreen_) lastScreen_ = screenRect();
    // Monitors come and go while the program runs, and some changes (a monitor set by a client) send
    // no event: the list is read with every grab, its answer arriving just before the pixels'.
    const MonitorsQuestion question = askRandrMonitors(c, x11::rootWindow());
    QImage picture = grab(*lastScreen_);
    const ScreenArea now =
        primaryMonitorArea(randrMonitorsAnswer(c, question), s->width_in_pixels, s->height_in_pixels);
    const QRect current(now.x, now.y, now.width, now.height);
    if (current == *lastScreen_) return picture;
    lastScreen_ = current;
    picture = QImage();
    return grab(current);
}

QImage X11ScreenGrabber::grab(const QRect& rect) {
    xcb_screen_t* s = x11::screen();
    if (!s || rect.isEmpty()) return {};
    const QRect area = rect & QRect(0, 0, s->width_in_pixels, s->height_in_pixels);
    if (area == rect) return grabInside(area);

    QImage result(rect.size(), QImage::Format_RGB32);
    if (result.isNull()) return {};
    result.fill(Qt::black);
    if (area.isEmpty()) return result;
    const QImage inside = grabInside(area);
    if (inside.isNull()) return {};
    const QPoint at = area.topLeft() - rect.topLeft();
    const qsizetype rowBytes = qsizetype(area.width()) * 4;
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(result.scanLine(at.y() + y) + qsizetype(at.x()) * 4, inside.constScanLine(y), rowBytes);
    return result;
}

QImage X11ScreenGrabber::grabInside(const QRect& area) {
    if (useShm_) {
        QImage image = grabShared(area);
        if (!image.isNull() || useShm_) return image;
    }
    return grabPlain(area);
}

QImage X11ScreenGrabber::grabShared(const QRect& area) {
    xcb_connection_t* c = x11::connection();
    const PixelLayout layout = rootPixelLayout();
    if (!c || layout.format == QImage::Format_Invalid) return {};
    const qsizetype bytesPerLine = layout.bytesPerLine(area.width());
    const size_t bytes = size_t(bytesPerLine) * area.height();
    std::shared_ptr<ShmSegment> segment = pool_->take(bytes);
    if (!segment) {
        // The server cannot reach our memory (a remote display, or limits): stay with GetImage.
        useShm_ = false;
        return {};
    }
    auto reply =
        x11::reply(xcb_shm_get_image_reply, c,
                   xcb_shm_get_image(c, x11::rootWindow(), area.x(), area.y(), area.width(), area.height(),
                                     ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->xid, 0));
    if (!reply) {
        pool_->giveBack(std::move(segment), false);
        return {};
    }
    // Lending pays when the image fills most of the segment; otherwise one copy frees the segment.
    if (layout.format == QImage::Format_RGB32 && bytes * 2 >= segment->size) {
        QImage lent = pool_->lend(segment, area, bytesPerLine);
        if (!lent.isNull()) return lent;
    }
    QImage copy = ownedRgb32(segment->addr, area, layout);
    pool_->giveBack(std::move(segment), false);
    return copy;
}

QImage X11ScreenGrabber::grabPlain(const QRect& area) {
    xcb_connection_t* c = x11::connection();
    const PixelLayout layout = rootPixelLayout();
    if (!c || layout.format == QImage::Format_Invalid) return {};
    auto reply = x11::reply(xcb_get_image_reply, c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x11::rootWindow(), area.x(), area.y(),
                                          area.width(), area.height(), ~0u));
    const qsizetype bytesPerLine = layout.bytesPerLine(area.width());
    if (!reply || xcb_get_image_data_length(reply.get()) < bytesPerLine * area.height()) return {};
    uchar* data = xcb_get_image_data(reply.get());
    if (layout.format != QImage::Format_RGB32) return ownedRgb32(data, area, layout);
    // The reply already is the pixel buffer: the image takes it over and frees it.
    xcb_get_image_reply_t* raw = reply.release();
    return QImage(data, area.width(), area.height(), bytesPerLine, QImage::Format_RGB32, &std::free, raw);
}

} // namespace platform
