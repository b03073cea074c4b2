#include "controls/TTrackBar.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The application's style with the slider thumb's length taken from the track bar that owns it.
class ThumbLengthStyle : public QProxyStyle {
public:
    explicit ThumbLengthStyle(const TTrackBar* owner)
        : QProxyStyle(QApplication::style()->name())
        , owner_(owner) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Only this track bar uses the style; some styles ask for the length without naming it.
        if (metric == PM_SliderLength && owner_) return owner_->ThumbLength();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    QPointer<const TTrackBar> owner_;
};

} // namespace

TTrackBar::TTrackBar(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {
    auto* style = new ThumbLengthStyle(this);
    style->setParent(this);
    setStyle(style);
}

void TTrackBar::setThumbLength(int value) {
    FThumbLength = qMax(1, value);
    updateGeometry();
    update();
}
