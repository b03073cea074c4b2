// Repainting one 1600×900 viewport of a 3840×2160 page in edit mode with 200 marks, against the same
// repaint of a page without marks. Marks live in the page's composed picture, so a repaint copies only
// the exposed part whatever the number of marks; the edit-mode canvas adds its selection frame.
// A third figure shows what redrawing a viewport-sized area of marks costs after an edit; the same two
// figures follow for 200 text marks with boxes behind them (and some outlined).
#include "workspace/ImageView.h"
#include "workspace/Picture.h"
#include "workspace/annotate/MarkCanvas.h"
#include "workspace/annotate/MarkDocument.h"

#include "BenchSupport.h"
#include "NoisePicture.h"
#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace workspace::annotate;

namespace {

constexpr QSize kPicture(3840, 2160);
constexpr QSize kViewport(1600, 900);
const QRect kVisible(QPoint((kPicture.width() - kViewport.width()) / 2,
                            (kPicture.height() - kViewport.height()) / 2),
                     kViewport);

const QImage& picture() {
    static const QImage img = noisePicture(kPicture);
    return img;
}

// 200 marks of every kind spread over the picture, as a busy page might hold.
QVector<Mark> twoHundredMarks(MarkDocument& doc) {
    QRandomGenerator random(7);
    const MarkKind kinds[] = {MarkKind::Pen,      MarkKind::Line,        MarkKind::Arrow, MarkKind::Rectangle,
                              MarkKind::Ellipse,  MarkKind::Highlighter, MarkKind::Text,  MarkKind::Step,
                              MarkKind::Pixelate, MarkKind::Blur};
    QVector<Mark> marks;
    for (int i = 0; i < 200; ++i) {
        Mark m;
        m.kind = kinds[i % 10];
        const QPointF at(random.bounded(kPicture.width() - 300), random.bounded(kPicture.height() - 200));
        m.points = {at, at + QPointF(40 + random.bounded(250), 30 + random.bounded(160))};
        if (m.kind == MarkKind::Pen || m.kind == MarkKind::Highlighter)
            for (int k = 0; k < 30; ++k)
                m.points.append(at + QPointF(k * 8, random.bounded(60)));
        m.text = QStringLiteral("표시 %1\n둘째 줄").arg(i);
        m.filled = i % 3 == 0;
        m.colour = QColor::fromRgb(random.generate() | 0xff000000u);
        m.id = doc.nextId();
        marks.append(m);
    }
    return marks;
}

// 200 text marks with rounded or plain boxes behind them, every fourth outlined, as a busy tutorial
// page might hold.
QVector<Mark> twoHundredBoxedTexts(MarkDocument& doc) {
    QRandomGenerator random(11);
    QVector<Mark> marks;
    for (int i = 0; i < 200; ++i) {
        Mark m;
        m.kind = MarkKind::Text;
        m.points = {QPointF(random.bounded(kPicture.width() - 300), random.bounded(kPicture.height() - 100))};
        m.text = QStringLiteral("단계 %1: 여기를 누르세요\n둘째 줄").arg(i);
        m.textBox = i % 2 ? TextBox::Rounded : TextBox::Solid;
        m.outline = i % 4 == 0;
        m.bold = i % 3 == 0;
        m.fontSize = 14 + random.bounded(20);
        m.colour = QColor::fromRgb(random.generate() | 0xff000000u);
        m.id = doc.nextId();
        marks.append(m);
    }
    return marks;
}

void paint(benchmark::State& state, workspace::ImageView& view) {
    QImage target(kViewport, QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target, QPoint(), QRegion(kVisible), QWidget::RenderFlags());
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ViewportWithoutMarks(benchmark::State& state) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    view.resize(kPicture);
    paint(state, view);
}

void BM_ViewportEditMode200Marks(benchmark::State& state) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    view.resize(kPicture);
    MarkDocument* doc = MarkDocument::of(&view);
    doc->change(twoHundredMarks(*doc));
    auto* canvas = new MarkCanvas(&view, doc);
    // A selected mark inside the viewport, so its frame is painted too.
    for (const Mark& m : doc->marks())
        if (kVisible.contains(m.bounds())) {
            canvas->select(m.id);
            break;
        }
    paint(state, view);
}

void BM_ViewportEditMode200BoxedTexts(benchmark::State& state) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    view.resize(kPicture);
    MarkDocument* doc = MarkDocument::of(&view);
    doc->change(twoHundredBoxedTexts(*doc));
    auto* canvas = new MarkCanvas(&view, doc);
    for (const Mark& m : doc->marks())
        if (kVisible.contains(m.bounds())) {
            canvas->select(m.id);
            break;
        }
    paint(state, view);
}

void BM_ComposeViewportArea200BoxedTexts(benchmark::State& state) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    MarkDocument* doc = MarkDocument::of(&view);
    const QVector<Mark> marks = twoHundredBoxedTexts(*doc);
    QImage target = picture().copy();
    for (auto _ : state) {
        MarkDocument::compose(picture(), marks, kVisible, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// Redrawing a viewport-sized area from the original pixels and every mark in it (what an edit over a
// large area costs once, not what a repaint costs).
void BM_ComposeViewportArea200Marks(benchmark::State& state) {
    workspace::ImageView view;
    view.setPicture(workspace::Picture::fromBitmap(picture()));
    MarkDocument* doc = MarkDocument::of(&view);
    const QVector<Mark> marks = twoHundredMarks(*doc);
    QImage target = picture().copy();
    for (auto _ : state) {
        MarkDocument::compose(picture(), marks, kVisible, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(BM_ViewportWithoutMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewportEditMode200Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeViewportArea200Marks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewportEditMode200BoxedTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeViewportArea200BoxedTexts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    picture();
    MedianReporter reporter;
    runMedianBenchmarks(argc, argv, 7, reporter);

    const double base = reporter.cpuTime["BM_ViewportWithoutMarks"];
    if (base <= 0) return 0;
    std::printf("\nViewport %dx%d of a %dx%d picture; repaint without marks %.3f ms\n", kViewport.width(),
                kViewport.height(), kPicture.width(), kPicture.height(), base / 1000);
    if (reporter.cpuTime.count("BM_ViewportEditMode200Marks"))
        std::printf("edit mode, 200 marks    %.3f ms  ratio: %.2fx (target at most 1.5x)\n",
                    reporter.cpuTime["BM_ViewportEditMode200Marks"] / 1000,
                    reporter.cpuTime["BM_ViewportEditMode200Marks"] / base);
    if (reporter.cpuTime.count("BM_ViewportEditMode200BoxedTexts"))
        std::printf("edit mode, 200 boxed texts %.3f ms  ratio: %.2fx (target at most 1.5x)\n",
                    reporter.cpuTime["BM_ViewportEditMode200BoxedTexts"] / 1000,
                    reporter.cpuTime["BM_ViewportEditMode200BoxedTexts"] / base);
    if (reporter.cpuTime.count("BM_ComposeViewportArea200BoxedTexts"))
        std::printf("redraw of a viewport-sized area with 200 boxed texts: %.3f ms\n",
                    reporter.cpuTime["BM_ComposeViewportArea200BoxedTexts"] / 1000);
    if (reporter.cpuTime.count("BM_ComposeViewportArea200Marks"))
        std::printf("redraw of a viewport-sized area with its marks after an edit: %.3f ms\n",
                    reporter.cpuTime["BM_ComposeViewportArea200Marks"] / 1000);
    return 0;
}
