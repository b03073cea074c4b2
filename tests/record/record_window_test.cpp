// The recording command of the main window as the user meets it: F12, the dialog, the area overlay,
// the control beside the area, F12 again, the end window; the file holds only the area.
#include "../capture/OverlayTestSupport.h"
#include "ClipReader.h"
#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "app/TFormMain.h"
#include "capture/TCaptureRectForm.h"
#include "core/IniFile.h"
#include "core/SiteAddresses.h"
#include "record/RecordControl.h"
#include "record/ScreenRecordCommand.h"
#include "record/TRecordDlg.h"
#include "record/TRecordDoneDlg.h"
#include "record/plain/ClipReading.h"
#include "workspace/ImageView.h"
#include "workspace/ImageWorkspace.h"

#include <QButtonGroup>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class FrameNumberWindow {
public:
    explicit FrameNumberWindow(const QRect& place) {
        process_.start(QStringLiteral(FRAME_NUMBER_WINDOW),
                       {QString::number(place.x()), QString::number(place.y()),
                        QString::number(place.width()), QString::number(place.height()),
                        QStringLiteral("30")});
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && process_.state() != QProcess::NotRunning)
            if (process_.waitForReadyRead(50) && process_.readAllStandardOutput().contains("ready")) {
                ready_ = true;
                break;
            }
    }
    ~FrameNumberWindow() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

TEST(RecordWindow, F12RecordsTheChosenAreaWithoutTheControlOrTheFrame) {
    ASSERT_TRUE(onX11()) << "needs the X11 test display";
    TempAppDir appDir;
    const QRect area(100, 100, 480, 96);
    FrameNumberWindow numbers(area);
    ASSERT_TRUE(numbers.ready());
    app::TFormMain form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* command = form.findChild<record::ScreenRecordCommand*>(QStringLiteral("ScreenRecord"));
    ASSERT_NE(command, nullptr);
    QString shownPath;
    const int pagesBefore = form.pages().pageCount();

    // The dialog with the remembered (here: default) options; Enter presses "녹화 시작".
    whenShown<record::TRecordDlg>([](record::TRecordDlg* dialog) {
        EXPECT_EQ(dialog->SourceGroup->checkedId(), int(record::RecordSettings::Source::Area));
        settle(100);
        xdotool({"key", "Return"});
    });
    whenShown<capture::TCaptureRectForm>([area](capture::TCaptureRectForm*) {
        settle(100);
        xdotool({"mousemove", QString::number(area.left()), QString::number(area.top()), "mousedown", "1",
                 "mousemove", "300", "150", "mousemove", QString::number(area.right() + 1),
                 QString::number(area.bottom() + 1), "mouseup", "1"});
    });
    xdotool({"key", "F12"});
    ASSERT_TRUE(waitUntil([&] { return command->recording(); }, 20000));
    EXPECT_FALSE(form.isVisible()) << "the program's window is out of the way";

    // The control sits outside the area and its frame, on top.
    record::RecordControl* control = command->control();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(waitUntil([&] { return control->isVisible(); }, 3000));
    const QRect framed = area.adjusted(-record::kFrameThickness, -record::kFrameThickness,
                                       record::kFrameThickness, record::kFrameThickness);
    EXPECT_FALSE(control->frameGeometry().intersects(framed));
    settle(1500);
    // Pause and resume through the control's own button, as a click.
    const QPoint pause = control->PauseButton->mapToGlobal(control->PauseButton->rect().center());
    xdotool({"mousemove", QString::number(pause.x()), QString::number(pause.y()), "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return control->PauseButton->text() == QStringLiteral("계속"); }, 3000));
    settle(1000);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return control->PauseButton->text() == QStringLiteral("일시정지"); }, 3000));
    settle(1500);
    // The end window: its first frame becomes an image page.
    whenShown<record::TRecordDoneDlg>([](record::TRecordDoneDlg* done) {
        settle(100);
        QTest::mouseClick(done->PageButton, Qt::LeftButton);
    });
    xdotool({"key", "F12"});
    ASSERT_TRUE(waitUntil(
        [&] { return !command->recording() && form.pages().pageCount() == pagesBefore + 1; }, 30000));
    EXPECT_TRUE(waitUntil([&] { return form.isVisible(); }, 3000));
    shownPath = command->lastFile();
    EXPECT_EQ(form.pages().ActivePageImage()->picture().image().size(), area.size());

    EXPECT_TRUE(shownPath.startsWith(appDir.file(QStringLiteral("개별저장/캡쳐동영상/"))))
        << shownPath.toStdString();
    EXPECT_TRUE(shownPath.endsWith(QStringLiteral(".mp4")));
    const DecodedClip clip = decodeClip(shownPath);
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.size, area.size());
    // About three seconds recorded, the paused second left out.
    EXPECT_NEAR(double(clip.frames.size()), 90.0, 20.0);
    int pausedJumps = 0;
    for (size_t k = 1; k < clip.frames.size(); ++k) {
        const int step = clip.frames[k].number - clip.frames[k - 1].number;
        EXPECT_GE(step, 0) << "frame " << k;
        if (step > 15) ++pausedJumps;
    }
    EXPECT_EQ(pausedJumps, 1);

    // Every pixel of every frame is a shade of grey, as the bars are (video compression blurs their
    // edges but adds no colour): neither the red frame nor the light blue control came into the picture.
    int checked = 0;
    std::string error;
    record::readClip(
        shownPath.toStdString(),
        [&](const record::ClipFrame& f) {
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    const uint8_t* p = f.bgrx + y * f.stride + x * 4;
                    const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                    if (spread >= 20) {
                        ADD_FAILURE() << "frame " << checked << " pixel " << x << "," << y << " colour "
                                      << int(p[2]) << "," << int(p[1]) << "," << int(p[0]);
                        return false;
                    }
                }
            ++checked;
            return true;
        },
        nullptr, &error);
    EXPECT_EQ(checked, int(clip.frames.size()));

    // The options were remembered in the program's settings file.
    const core::IniFile ini(core::SiteAddresses::settingsFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Record"), QStringLiteral("Format"), QString()),
              QStringLiteral("mp4"));
}

} // namespace
