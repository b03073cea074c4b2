#pragma once

class QLineEdit;
class QWidget;

namespace workspace {
class ImageWorkspace;
}

namespace output {

// The two graphics-program slots of the launcher bars: hand the active picture to a slot's program
// ("편집") or start the program alone ("실행").
class GraphicLaunchers {
public:
    GraphicLaunchers(workspace::ImageWorkspace& pages, QWidget* window, QLineEdit* path1, QLineEdit* path2);

    void ExButton12Click() { handPicture(1); }
    void ExButton22Click() { handPicture(2); }
    void ExButton13Click() { startAlone(1); }
    void ExButton23Click() { startAlone(2); }

    void handPicture(int slot);
    void startAlone(int slot);

private:
    QLineEdit* pathOf(int slot) const { return slot == 1 ? path1_ : path2_; }

    workspace::ImageWorkspace& pages_;
    QWidget* window_;
    QLineEdit* path1_;
    QLineEdit* path2_;
};

} // namespace output
