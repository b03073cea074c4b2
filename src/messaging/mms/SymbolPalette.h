#pragma once

#include <QFrame>
#include <QList>

class QLabel;

namespace messaging::mms {

// Fifty symbols of code page 949 in ten rows of five; a click hands its symbol to the message.
class SymbolPalette : public QFrame {
    Q_OBJECT
public:
    explicit SymbolPalette(QWidget* parent = nullptr);

    // The symbols in row order.
    static const QStringList& symbols();
    QList<QLabel*> labels; // LabelB1 .. LabelB50

    void LabelBClick(int index);

signals:
    void symbolChosen(const QString& symbol);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace messaging::mms
