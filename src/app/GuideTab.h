#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace app {

// The first tab of the main window: the guide buttons on the left and, beside them, the room of the
// guide browser (made by the guide's own class when the tab is first shown).
class GuideTab : public QWidget {
    Q_OBJECT
public:
    explicit GuideTab(QWidget* parent = nullptr);

    QWidget* Panel5;
    QWidget* Panel6;
    QWidget* Panel7; // holds the guide browser
    QWidget* Panel3;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QCheckBox* CheckText1; // ticked: a saved page text is not opened afterwards
    QCheckBox* CheckWeb1;  // ticked: favourites and typed addresses open in the default browser
    QPushButton* WbButton1;
    QPushButton* WbButton2;
    QPushButton* WbButton3;
};

} // namespace app
