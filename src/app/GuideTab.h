#pragma once

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace app {

// The first tab of the main window: a left panel with the guide options, and room for the guide
// browser beside it.
class GuideTab : public QWidget {
    Q_OBJECT
public:
    explicit GuideTab(QWidget* parent = nullptr);

    QWidget* Panel5;
    QWidget* Panel3;
    QCheckBox* CheckText1; // ticked: a saved page text is not opened afterwards
    QCheckBox* CheckWeb1;  // ticked: favourites and typed addresses open in the default browser
    QVBoxLayout* browserArea;
};

} // namespace app
