#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TKPanelMvGrad;

namespace web {

// The instructions shown before a hotkey capture: how to take the picture (F11) and how to give up
// (Esc), and whether the mouse pointer goes into the picture. Its button is the only way out.
class TfmHotKeyMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfmHotKeyMsg(QWidget* parent = nullptr);

    TKPanelMvGrad* TKPanel1;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;

    void Button1Click() { accept(); }

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and the window manager's close request do not end the instructions.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// Shows the instructions modally; true when the pointer is to be part of the picture.
bool ShowHotKeyInstructions(QWidget* parent);

} // namespace web
