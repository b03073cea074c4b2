#pragma once

#include <QWidget>

class QLineEdit;

namespace capture {

// A pair of arrow buttons bound to a line edit: each click (or Up/Down key in the edit) moves the
// number shown in the edit by `Increment` within Min..Max, without wrapping around.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, QWidget* parent = nullptr);

    int Min = 1;
    int Max = 3000;
    int Increment = 5;
    int Position = 500;

    // The number after one step from the edit's text (or from Position when the text is no number).
    int stepped(int direction) const;
    void step(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* associate_;
};

} // namespace capture
