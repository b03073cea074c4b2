/*
 * Builds one page: a margin-free layout filled by a scroll box that keeps the image control at its
 * own size in the top-left corner.
 */
#include "workspace/ImagePage.h"

#include "workspace/ImageView.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace workspace {

ImagePage::ImagePage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(scrollBox_);
    image_ = new ImageView;
    // A one-pixel shown size until a picture is put in and zoom is applied; setShownSize resizes
    // the control to match.
    image_->setShownSize(QSize(1, 1));
    scrollBox_->setWidget(image_);
}

} // namespace workspace
