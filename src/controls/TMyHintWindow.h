#pragma once

// The program's hint (tooltip) look: font "굴림" at 9 points on a white background, shown 100 ms after the
// pointer comes to rest. Qt has one tooltip window for the whole application, so the look is applied to it
// application-wide rather than through a window class of our own.

#include <QFont>
#include <QProxyStyle>

class QApplication;

// The application style wrapped so that tooltips wake up after the hint pause.
class TMyHintStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TMyHintStyle(QStyle* base, int hintPauseMs);
    int HintPause() const { return FHintPause; }
    void setHintPause(int ms) { FHintPause = ms; }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    int FHintPause;
};

class TMyHintWindow {
public:
    static constexpr int kHintPauseMs = 100;
    static constexpr int kHintPointSize = 9;
    static const char* const kHintFamily; // "굴림"

    static QFont hintFont();
    // Font, white background and black text for every tooltip; the tooltip delay set to hintPauseMs.
    static void install(QApplication& app, int hintPauseMs = kHintPauseMs);
};

// The program's hint look with its 100 ms pause.
void installHintLook(QApplication& app);
