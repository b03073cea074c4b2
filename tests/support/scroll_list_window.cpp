// A long list for scrolling-capture tests: a fixed header, a sticky row under it, a fixed footer, and
// rows that are all different (own number, own colour, own height). The wheel scrolls it, by 60 pixels a
// wheel step or, with --uneven, by amounts that change from step to step; --blink makes a square in the
// header blink. Prints "ready" once shown.
//
//   scroll_list_window X Y W H [--rows N] [--uneven] [--blink]
//   scroll_list_window --reference FILE W H [--rows N]   (whole content as one picture, then exit)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Heights of the fixed bands in pixels. The scrolling band is the window height minus 102.
constexpr int kHeader = 44;
constexpr int kSticky = 26;
constexpr int kFooter = 32;
const QRect kBlinkRect(8, 14, 16, 16);

// Row heights run from 18 to 28 pixels. Row 0 is 18, row 1 is 25 and row 2 is 21 (18 + 14 % 11).
int rowHeight(int i) {
    return 18 + (i * 7) % 11;
}

// The hue steps by 37 degrees, saturation stays in 40..99 and value falls in steps of 6 from 235,
// so neighbouring rows differ in colour.
QColor rowColour(int i) {
    return QColor::fromHsv((i * 37) % 360, 40 + (i * 13) % 60, 235 - (i % 5) * 6);
}

// tops[i] is row i's content y, the running sum of the heights before it, and contentHeight is the
// sum of all of them. For the first three rows tops are 0, 18 and 43.
struct List {
    int rows = 900;
    std::vector<int> tops;
    int contentHeight = 0;

    explicit List(int n)
        : rows(n) {
        tops.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            tops.push_back(contentHeight);
            contentHeight += rowHeight(i);
        }
    }

    // Rows from content row `from` on, drawn with content row `from` at `y` until `bottom`.
    void paintRows(QPainter& p, int width, int from, int y, int bottom) const {
        // Finds the row that contains content y `from`. With tops 0, 18, 43 and from = 20,
        // upper_bound lands on index 2, so first is 1. With no rows first is -1, which is raised
        // to 0 so the loop simply does not run.
        auto first = std::upper_bound(tops.begin(), tops.end(), from) - tops.begin() - 1;
        for (auto i = std::max<long>(0, first); i < rows; ++i) {
            // The screen top is `y` plus the row's offset from the scroll position, so a row
            // partly above is drawn from a negative offset and the caller's clip cuts it off.
            const int top = y + tops[size_t(i)] - from;
            // Rows are in order, so the first row starting at or past `bottom` ends the drawing.
            if (top >= bottom) break;
            const int h = rowHeight(int(i));
            p.fillRect(0, top, width, h, rowColour(int(i)));
            p.setPen(Qt::black);
            // The label holds the 1-based row number padded to four digits and a per-row item
            // number, so no two rows read alike.
            p.drawText(
                QRect(10, top, width - 20, h), Qt::AlignVCenter | Qt::AlignLeft,
                QStringLiteral("행 %1 · item %2").arg(i + 1, 4, 10, QChar('0')).arg((i * 7919) % 10007));
            // A dark bar whose x moves with i % 40, so rows also differ in shape and not only in
            // text.
            p.fillRect(width - 60 + int(i % 40), top + 2, 6, h - 4, QColor(30, 30, 30));
        }
    }
};

void paintHeader(QPainter& p, int width, bool blinkOn) {
    p.fillRect(0, 0, width, kHeader, QColor(40, 70, 140));
    p.setPen(Qt::white);
    p.drawText(QRect(34, 0, width - 40, kHeader), Qt::AlignVCenter, QStringLiteral("헤더 · header"));
    if (blinkOn) p.fillRect(kBlinkRect, QColor(250, 200, 0));
}

void paintSticky(QPainter& p, int width) {
    p.fillRect(0, kHeader, width, kSticky, QColor(220, 220, 200));
    p.setPen(Qt::darkRed);
    p.drawText(QRect(10, kHeader, width - 20, kSticky), Qt::AlignVCenter,
               QStringLiteral("번호 / 이름 (sticky)"));
}

void paintFooter(QPainter& p, int width, int y) {
    p.fillRect(0, y, width, kFooter, QColor(60, 60, 60));
    p.setPen(Qt::white);
    p.drawText(QRect(10, y, width - 20, kFooter), Qt::AlignVCenter, QStringLiteral("바닥글 · footer"));
}

class ScrollList : public QWidget {
public:
    // The timer is a child of the widget. Every 170 ms it toggles the square and repaints just
    // that square.
    ScrollList(int rows, bool uneven, bool blink)
        : list_(rows)
        , uneven_(uneven) {
        if (blink) {
            auto* t = new QTimer(this);
            connect(t, &QTimer::timeout, this, [this] {
                blinkOn_ = !blinkOn_;
                update(kBlinkRect);
            });
            t->start(170);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The rows are clipped to the band under the sticky row, so they cannot paint into the
        // header, the sticky row or the footer.
        const int band = height() - kHeader - kSticky - kFooter;
        p.setClipRect(0, kHeader + kSticky, width(), band);
        list_.paintRows(p, width(), scroll_, kHeader + kSticky, kHeader + kSticky + band);
        // The fixed parts are drawn after the rows and without the clip, so they always lie on
        // top.
        p.setClipping(false);
        paintHeader(p, width(), blinkOn_);
        paintSticky(p, width());
        paintFooter(p, width(), height() - kFooter);
        // "ready" is printed 100 ms after the first paint, and only once.
        if (!announced_) {
            announced_ = true;
            QTimer::singleShot(100, [] {
                std::printf("ready\n");
                std::fflush(stdout);
            });
        }
    }

    void wheelEvent(QWheelEvent* e) override {
        // One wheel notch is 120 units, and integer division turns a partial delta into no scroll.
        // A negative y (wheel down) moves the content up by raising scroll_.
        const int notches = e->angleDelta().y() / 120;
        for (int n = 0; n < std::abs(notches); ++n) {
            static const int amounts[] = {37, 91, 13, 64, 120, 5, 77, 48};
            // step_ carries over across events, so the eight uneven amounts keep cycling rather
            // than restarting with each event.
            const int amount = uneven_ ? amounts[step_++ % 8] : 60;
            scroll_ += notches < 0 ? amount : -amount;
        }
        const int band = height() - kHeader - kSticky - kFooter;
        // The upper limit is floored at 0 because std::clamp needs lo <= hi, which would fail when
        // the content is shorter than the band.
        scroll_ = std::clamp(scroll_, 0, std::max(0, list_.contentHeight - band));
        update();
    }

private:
    List list_;
    bool uneven_;
    bool blinkOn_ = true;
    bool announced_ = false;
    int scroll_ = 0;
    int step_ = 0;
};

// Takes the argument that follows `name`. A name given last with no value falls back, and a
// non-numeric value gives atoi's 0.
int optionValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], name)) return atoi(argv[i + 1]);
    return fallback;
}

bool hasOption(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], name)) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = optionValue(argc, argv, "--rows", 900);
    // Reference mode draws the whole list at scroll 0 with the blink square on, between the header
    // plus sticky row and the footer. The picture is 102 pixels taller than the content, and its
    // width comes from argv[3].
    if (argc >= 5 && !std::strcmp(argv[1], "--reference")) {
        const int w = atoi(argv[3]);
        const List list(rows);
        QImage picture(w, kHeader + kSticky + list.contentHeight + kFooter, QImage::Format_RGB32);
        QPainter p(&picture);
        list.paintRows(p, w, 0, kHeader + kSticky, kHeader + kSticky + list.contentHeight);
        paintHeader(p, w, true);
        paintSticky(p, w);
        paintFooter(p, w, picture.height() - kFooter);
        p.end();
        return picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    // Window mode needs X Y W H, and the program exits with 2 otherwise.
    if (argc < 5) return 2;
    const QRect place(atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    ScrollList w(rows, hasOption(argc, argv, "--uneven"), hasOption(argc, argv, "--blink"));
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("scroll list"));
    w.setGeometry(place);
    w.show();
    return app.exec();
}
