#pragma once

#include <QSlider>

// A track bar whose thumb has a set length along the track, whatever the widget style's own size.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int ThumbLength() const { return FThumbLength; }
    void setThumbLength(int value);

private:
    int FThumbLength = 20;
};
