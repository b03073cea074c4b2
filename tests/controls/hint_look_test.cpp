/*
 * Checks the tooltip look that installHintLook gives the application: a 9-point 굴림 font, or a
 * Nanum family where the system substitutes one, black text on white, and a 100 ms wake-up delay
 * reported by the application style. TMyHintWindow::install keeps the same style object and
 * replaces only that delay. The second test times a real tooltip against the shortened pause.
 */
#include "controls/TMyHintWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

TEST(HintLook, FontBackgroundAndPause) {
    installHintLook(*qApp);
    const QFont font = QToolTip::font();
    EXPECT_EQ(font.family(), QString::fromUtf8("굴림"));
    EXPECT_EQ(font.pointSize(), 9);
    const QString resolved = QFontInfo(font).family();
    EXPECT_TRUE(resolved == QString::fromUtf8("굴림") || resolved.startsWith("Nanum"))
        << resolved.toStdString();
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::white));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::black));
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);

    // Installing again keeps the one wrapper and only changes the pause.
    QStyle* style = qApp->style();
    TMyHintWindow::install(*qApp, 250);
    EXPECT_EQ(qApp->style(), style);
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
    installHintLook(*qApp);
    EXPECT_EQ(qApp->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 100);
}

TEST(HintLook, TooltipShowsSoonAfterThePointerRests) {
    installHintLook(*qApp);
    QWidget window;
    // Lets the tooltip appear even if the test window is not the active one.
    window.setAttribute(Qt::WA_AlwaysShowToolTips);
    window.resize(200, 100);
    window.setToolTip(QString::fromUtf8("캡쳐 이미지 클립보드로 복사"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolTip::hideText();
    QTest::qWait(600); // let any earlier tooltip's quick re-show window pass

    QElapsedTimer timer;
    // The clock starts right after the pointer arrives, so only the wait until the tooltip shows
    // is measured.
    QTest::mouseMove(window.windowHandle(), QPoint(100, 50));
    timer.start();
    while (!QToolTip::isVisible() && timer.elapsed() < 2000)
        QTest::qWait(5);
    const qint64 shownAfter = timer.elapsed();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_LT(shownAfter, 450); // the stock pause is 700 ms
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("캡쳐 이미지 클립보드로 복사"));
    QToolTip::hideText();
}
