// The designer and the preview keep the user's work: a file the designer could not read is never
// written unasked, closing with changes asks 예/아니오/취소, the preview saves as the chosen type under
// a name in the personal save folder, and exported pages never replace files unasked.
#include "OutputFixture.h"
#include "output/report/TReportDesigner.h"
#include "output/report/TReportPreview.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace output::report;

namespace {

// Adds scripted message boxes and file dialogs to OutputFixture. Each queued answer is taken by
// the next question, and `asked` records every question so the tests can count them.
struct ReportWindows : OutputFixture {
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;

    // An ASSERT inside this void helper only leaves the helper, and the calling test goes on.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Clicks the designer's tool button captioned `caption`, as the user does.
    static void clickTool(TReportDesigner& designer, const QString& caption) {
        // Searches every toolbar of the designer and clicks the first action whose text matches. A
        // missing caption records a failure instead of passing silently.
        for (QToolBar* bar : designer.findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->text() == caption) {
                    QWidget* button = bar->widgetForAction(action);
                    ASSERT_NE(button, nullptr);
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
        ADD_FAILURE() << "no tool " << caption.toStdString();
    }
    // Two pages, the first with one black square and the second empty, so exporting as pictures
    // writes two numbered files.
    static ReportTemplate twoPages() {
        ReportTemplate t;
        ReportObject box;
        box.kind = ObjectKind::Shape;
        box.rect = QRectF(10, 10, 50, 50);
        box.fillColor = Qt::black;
        t.pages = {ReportPage{{box}, {}}, ReportPage{}};
        return t;
    }
};

TEST_F(ReportWindows, DesignerNeverWritesOverAFileItCouldNotRead) {
    const QString damaged = appDir.file(QStringLiteral("망가진.frf"));
    // 'objects' is a number, so the designer refuses the file and shows one error, which is
    // answered with Ok.
    const QByteArray bytes =
        R"({"format": "Pixora report template", "version": 1, "pages": [{"objects": 5}]})";
    write(damaged, bytes);
    TReportDesigner designer{ReportData{}};
    messages.answer(core::Answer::Ok);
    designer.loadTemplateFile(damaged);
    ASSERT_EQ(messages.asked.size(), 1);

    // 저장 asks for a name; cancelled, nothing is written.
    dialogs.answer(std::nullopt);
    // The file was refused, so the designer has no path of its own and has to ask for one.
    EXPECT_FALSE(designer.save());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(readAll(damaged), bytes);

    // Ctrl+S the same way, and the tool button.
    designer.show();
    // A key shortcut reaches the designer only while its window is active, hence the wait.
    designer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    // One cancel is queued before each of the two triggers, because each one asks again.
    dialogs.answer(std::nullopt);
    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    dialogs.answer(std::nullopt);
    clickTool(designer, QStringLiteral("저장"));
    // Three name requests in all: from save(), from Ctrl+S and from the button.
    EXPECT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(readAll(damaged), bytes);

    // A name chosen in the dialog (which asked before replacing) is written, and from then on 저장
    // writes there without asking.
    const QString copy = appDir.file(QStringLiteral("고친.frf"));
    dialogs.answer(copy);
    // The added object gives the save a change to write.
    designer.addObject(ObjectKind::Text);
    EXPECT_TRUE(designer.save());
    EXPECT_TRUE(loadTemplate(copy).ok());
    // The second save reuses the chosen name, so the count is only one above the three cancelled
    // requests.
    EXPECT_TRUE(designer.save());
    EXPECT_EQ(dialogs.asked.size(), 4);
    EXPECT_EQ(readAll(damaged), bytes);
}

TEST_F(ReportWindows, ClosingTheDesignerWithChangesAsksYesNoCancel) {
    const QString path = appDir.file(QStringLiteral("양식.frf"));
    // An empty string from saveTemplate means the template was written.
    ASSERT_EQ(saveTemplate(ReportTemplate{}, path), QString());
    const QByteArray before = readAll(path);

    struct Case {
        const char* how;
        core::Answer answer;
        bool stillOpen;
        bool written;
    };
    // Cancel keeps the designer open and the file unwritten, whichever way closing starts. No
    // closes without writing. Yes writes and closes.
    const Case cases[] = {
        {"Esc", core::Answer::Cancel, true, false},       {"닫기", core::Answer::Cancel, true, false},
        {"close box", core::Answer::Cancel, true, false}, {"Esc", core::Answer::No, false, false},
        {"닫기", core::Answer::Yes, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " answered " + std::to_string(int(c.answer)));
        // The file is restored each round because the Yes case rewrites it.
        write(path, before);
        TReportDesigner designer{ReportData{}};
        designer.loadTemplateFile(path);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));

        // Without changes it closes without a question.
        if (c.answer == core::Answer::Cancel && QString::fromUtf8(c.how) == "Esc") {
            TReportDesigner unchanged{ReportData{}};
            unchanged.loadTemplateFile(path);
            unchanged.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&unchanged));
            QTest::keyClick(&unchanged, Qt::Key_Escape);
            EXPECT_FALSE(unchanged.isVisible());
            EXPECT_TRUE(messages.asked.isEmpty());
        }

        designer.addObject(ObjectKind::Text);
        ASSERT_TRUE(designer.isModified());
        // Cleared so that the count below sees only this close's question.
        messages.asked.clear();
        messages.answer(c.answer);
        if (QString::fromUtf8(c.how) == "Esc")
            QTest::keyClick(&designer, Qt::Key_Escape);
        else if (QString::fromUtf8(c.how) == "닫기")
            clickTool(designer, QStringLiteral("닫기"));
        else
            designer.close();
        ASSERT_EQ(messages.asked.size(), 1);
        EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNoCancel);
        EXPECT_EQ(messages.asked[0].text, QStringLiteral("변경된 리포트 양식을 저장하시겠습니까?"));
        EXPECT_EQ(designer.isVisible(), c.stillOpen);
        // The file counts as written when its bytes differ from the state before, since a Yes
        // writes the template with the added object.
        EXPECT_EQ(readAll(path) != before, c.written);
        if (c.written) {
            EXPECT_EQ(loadTemplate(path).report, designer.reportTemplate());
        }
    }
}

TEST_F(ReportWindows, PreviewSavesAsTheChosenTypeUnderANameInThePersonalFolder) {
    // The personal capture folder has to exist, because the dialog is checked to start there.
    ASSERT_TRUE(core::ForceFolder(core::AppPaths::captureImageFolder()));
    const QString shipped = appDir.file(QStringLiteral("A4_그림맞춤.frf"));
    ASSERT_EQ(saveTemplate(twoPages(), shipped), QString());
    const QByteArray shippedBytes = readAll(shipped);
    TReportPreview preview{ReportData{}};
    preview.loadTemplateFile(shipped);

    const QString folder = core::AppPaths::captureImageFolder();
    struct Case {
        const char* typed;
        int filter; // 0 template, 1 PDF, 2 PNG, 3 JPEG, 4 BMP
        const char* written;
        const char* magic;
    };
    // The typed name gets the chosen type's extension. The picture types write one file per page
    // with a numbered suffix, and each case checks one of the two pages. A name whose last dot
    // part is no known type still gets .pdf appended. The last case picks the template type but
    // types a .pdf name, and that extension wins. `magic` is each format's leading bytes: the PDF
    // header, the opening brace of JSON, and the PNG, JPEG and BMP signatures.
    const Case cases[] = {
        {"보고서", 1, "보고서.pdf", "%PDF"},
        {"보고서 2026.12.13", 1, "보고서 2026.12.13.pdf", "%PDF"},
        {"양식", 0, "양식.frf", "{"},
        {"쪽", 2, "쪽_1.png", "\x89PNG"},
        {"사진", 3, "사진_2.jpg", "\xFF\xD8\xFF"},
        {"그림", 4, "그림_1.bmp", "BM"},
        {"다른.pdf", 0, "다른.pdf", "%PDF"}, // a name with a type's own extension keeps it
    };
    QString firstProposal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.asked.clear();
        dialogs.answerWithFilter(folder + "/" + QString::fromUtf8(c.typed), c.filter);
        QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].directory, folder);
        if (firstProposal.isEmpty()) firstProposal = dialogs.asked[0].fileName;
        EXPECT_TRUE(readAll(folder + "/" + QString::fromUtf8(c.written)).startsWith(c.magic));
    }
    // The proposal is the template's name in the personal folder, never the shipped file itself.
    EXPECT_EQ(firstProposal, QStringLiteral("A4_그림맞춤.frf"));
    EXPECT_EQ(readAll(shipped), shippedBytes);
    // No overwrite question came up, because every case writes a new name.
    EXPECT_TRUE(messages.asked.isEmpty());
}

TEST_F(ReportWindows, ExportedPagesReplaceExistingFilesOnlyWhenTheUserSaysSo) {
    const QString shipped = appDir.file(QStringLiteral("두쪽.frf"));
    ASSERT_EQ(saveTemplate(twoPages(), shipped), QString());
    TReportPreview preview{ReportData{}};
    preview.loadTemplateFile(shipped);
    // Pages are exported into AppDir itself, where a file with the second page's name already
    // exists.
    const QString folder = appDir.path();
    write(folder + "/쪽_2.png", "mine");

    // 아니오: nothing is written, the user's file stays.
    messages.answer(core::Answer::No);
    // Saving as PNG under this name targets 쪽_1.png and 쪽_2.png. Only the second exists, so one
    // Yes/No question names it.
    dialogs.answerWithFilter(folder + "/쪽.png", 2);
    QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("쪽_2.png")));
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNo);
    EXPECT_EQ(readAll(folder + "/쪽_2.png"), "mine");
    // Once refused, the export writes no page at all, not even the first one, which would have
    // replaced nothing.
    EXPECT_FALSE(QFileInfo::exists(folder + "/쪽_1.png"));

    // 예, asked once for all pages: both are written.
    write(folder + "/쪽_1.png", "mine too");
    // Both names now exist, yet only one more question is asked.
    messages.answer(core::Answer::Yes);
    dialogs.answerWithFilter(folder + "/쪽.png", 2);
    QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_TRUE(readAll(folder + "/쪽_1.png").startsWith("\x89PNG"));
    EXPECT_TRUE(readAll(folder + "/쪽_2.png").startsWith("\x89PNG"));
}

} // namespace
