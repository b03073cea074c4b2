#pragma once

#include <QTimer>
#include <QWidget>

namespace app {

// The start-up window. It refuses to close until its timer has fired, so it stays up at least
// `interval` milliseconds after its creation however fast the program starts.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(int interval = 4000, QWidget* parent = nullptr);

    QTimer Timer1;
    void Timer1Timer() { Timer1.stop(); }
    bool FormCloseQuery() const { return !Timer1.isActive(); }

    // Asks the window to close and keeps processing events until it agrees.
    void waitUntilClosable();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
