#pragma once

#include <QWidget>

class QScrollArea;

namespace workspace {

class ImageView;

// One tab sheet of the image pages: a scroll box filling the sheet with the image control at (0,0).
class ImagePage : public QWidget {
    Q_OBJECT
public:
    explicit ImagePage(QWidget* parent = nullptr);

    QScrollArea* scrollBox() const { return scrollBox_; }
    ImageView* image() const { return image_; }
    int PageIcon = 0;

private:
    QScrollArea* scrollBox_;
    ImageView* image_;
};

} // namespace workspace
