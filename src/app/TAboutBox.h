#pragma once

#include <QDialog>

class TGradPan;

namespace app {

// The maker's notice: title strip, picture, terms of use, a link to the home page.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    TGradPan* GradPan1;
    void BitBtn1Click() { accept(); }
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace app
