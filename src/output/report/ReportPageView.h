#pragma once

#include <QWidget>

namespace output::report {

class PreparedReport;

// The pages of a prepared report one below the other on a grey desk, at a zoom in pixels per
// millimetre. Sized to its content so a scroll area can hold it.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setReport(const PreparedReport* report);
    void setPixelsPerMm(double pixelsPerMm);
    double pixelsPerMm() const { return pixelsPerMm_; }
    // Where page `index` lies in this widget.
    QRectF pageRect(int index) const;
    static constexpr int Gap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    const PreparedReport* report_ = nullptr;
    double pixelsPerMm_ = 96 / 25.4;
};

} // namespace output::report
