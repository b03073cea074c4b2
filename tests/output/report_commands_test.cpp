/*
 * Checks how report printing hands the active page to a preview or a designer, and how those
 * windows behave. ReportCommands::Sp07Click needs a page, writes it to ReportImageFile as BMP and
 * asks for an .frf template. It then calls runPreview, or runDesigner when N21Click has turned
 * edit mode on, with a ReportData whose frTbCode data set holds the picture as its Graphic row.
 * The fixture replaces both hooks to log each run as a ReportRun. Later tests drive TReportPreview
 * and TReportDesigner directly. The last two check the shipped templates and the progress window.
 */
#include "OutputFixture.h"
#include "ReportTestSupport.h"
#include "output/TQrProgressF.h"
#include "output/report/Barcode.h"
#include "output/report/DesignCanvas.h"
#include "output/report/ReportCommands.h"
#include "output/report/ReportPageView.h"
#include "output/report/TReportDesigner.h"
#include "output/report/TReportPreview.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace output::report;

namespace {

// One logged hook call: which window, which template path and the data handed over.
struct ReportRun {
    bool designer = false;
    QString path;
    ReportData data;
};

struct ReportCommandsTest : OutputFixture {
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    // Built on the fixture's pages and window, the same ones the tests fill.
    ReportCommands report{pages, &window};
    QList<ReportRun> runs;

    ReportCommandsTest() {
        report.runPreview = [this](QWidget*, const QString& path, const ReportData& data) {
            EXPECT_TRUE(report.tbPrint.Active());
            runs.append({false, path, data});
        };
        report.runDesigner = [this](QWidget*, const QString& path, const ReportData& data) {
            runs.append({true, path, data});
        };
    }
    void addPage(const QImage& image) {
        pages.NewImagePage();
        pages.FillImagePage(image, 0);
    }
    static QImage graphicOf(const ReportRun& run) {
        // Reads the Graphic column of the frTbCode data set through the "set.column" field name.
        return run.data.field(QStringLiteral("frTbCode.Graphic")).value<QImage>();
    }
    // Counts the rows of the first data set, which holds one row per run.
    static int rowsOf(const ReportRun& run) { return int(run.data.dataSets.first().rows.size()); }
};

} // namespace

TEST_F(ReportCommandsTest, WithoutPagesOnlyTheMessage) {
    messages.answer(core::Answer::Ok);
    report.Sp07Click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("앗! 캡쳐된 이미지가 없습니다..!")});
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // With no pages no image file is written at all.
    EXPECT_FALSE(QFileInfo::exists(ReportCommands::ReportImageFile()));
}

TEST_F(ReportCommandsTest, EachRunHandsTheActivePictureAsTheOneRowAndEditModeChoosesTheWindow) {
    addPage(solid(Qt::red, 30, 20));
    const QString first = appDir.file(QStringLiteral("가.frf"));
    const QString second = appDir.file(QStringLiteral("나.frf"));
    dialogs.answerMany({first, second}); // only the first of a multiple selection counts
    report.Sp07Click();

    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("리포트 양식파일 선택"));
    // The chooser offers only .frf files and opens in the app folder.
    EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("리포트 양식파일(*.frf)"));
    EXPECT_EQ(dialogs.asked[0].directory, appDir.path());
    EXPECT_TRUE(dialogs.asked[0].multiple);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_FALSE(runs[0].designer);
    EXPECT_EQ(runs[0].path, first);
    EXPECT_EQ(rowsOf(runs[0]), 1);
    EXPECT_EQ(graphicOf(runs[0]).pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_FALSE(report.tbPrint.Active());
    // The handed-over picture is also saved to disk as BMP.
    EXPECT_EQ(QImageReader(ReportCommands::ReportImageFile()).format(), QByteArray("bmp"));

    // Edit mode on: the designer; a second run sees only the then active picture.
    report.N21Click();
    addPage(solid(Qt::blue, 40, 10));
    dialogs.answer(first);
    report.Sp07Click();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[1].designer);
    EXPECT_EQ(rowsOf(runs[1]), 1);
    // Only the page active now, the blue 40×10 one added last, is handed over.
    EXPECT_EQ(graphicOf(runs[1]).size(), QSize(40, 10));
    EXPECT_EQ(graphicOf(runs[1]).pixel(1, 1), QColor(Qt::blue).rgb());

    report.N21Click(); // and back to the preview
    dialogs.answer(first);
    report.Sp07Click();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_FALSE(runs[2].designer);
}

// A typed name of a template that does not exist yet starts a new one: with edit mode on the designer
// opens on it, empty, and saving writes the new file. The program's own file dialog is driven.
TEST_F(ReportCommandsTest, ATypedNewTemplateNameOpensAnEmptyTemplateInTheDesigner) {
    addPage(solid(Qt::red, 30, 20));
    // Removing the scripted dialog port makes the real QFileDialog appear, which the timer below
    // drives.
    core::setFileDialogPort(nullptr);
    report.N21Click();
    QString designerPath;
    bool designerEmpty = false;
    // Replaces the logging hook with a real designer run on the chosen path. It saves after adding
    // one picture so that the file gets created.
    report.runDesigner = [&](QWidget* owner, const QString& path, const ReportData& data) {
        TReportDesigner designer(data, owner);
        designer.loadTemplateFile(path);
        designerPath = designer.templatePath();
        // An empty template compares equal to a default-built ReportTemplate.
        designerEmpty = designer.reportTemplate() == ReportTemplate{};
        designer.addObject(ObjectKind::Picture);
        EXPECT_TRUE(designer.save());
    };
    // Sp07Click blocks in the dialog's modal loop, so a 50 ms timer polls until the dialog is the
    // active modal widget. It then stops itself so it acts only once.
    QTimer typer;
    typer.setInterval(50);
    QObject::connect(&typer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        typer.stop();
        // The dialog's file name field, found by its object name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("새 양식"));
        QTest::keyClick(name, Qt::Key_Return);
        // A refused name would leave the dialog open; cancel it so the test ends.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
    });
    typer.start();
    report.Sp07Click();
    // The typed name gets the .frf extension and lands in the folder the dialog opened in.
    EXPECT_EQ(designerPath, appDir.file(QStringLiteral("새 양식.frf")));
    EXPECT_TRUE(designerEmpty);
    EXPECT_TRUE(QFileInfo::exists(appDir.file(QStringLiteral("새 양식.frf"))));
    // Any messages shown are printed to explain a failure.
    EXPECT_TRUE(messages.asked.isEmpty()) << messages.texts().join(' ').toStdString();
}

// The preview opens showing the whole page.
TEST_F(ReportCommandsTest, PreviewOpensWithTheWholePageInView) {
    TReportPreview preview(ReportData{});
    preview.resize(700, 500);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.ZoomBox->currentText(), QStringLiteral("페이지 맞춤"));
    const QWidget* viewport = preview.PageView->parentWidget();
    // "페이지 맞춤" fits the page into the viewport, so the page view is no taller than its parent.
    EXPECT_LE(preview.PageView->height(), viewport->height());
}

// The designer's panel names values in Korean, picks colours through the colour dialog (driven here),
// takes the size of a custom paper, and says why a bar code cannot be made.
TEST_F(ReportCommandsTest, DesignerPanelHasKoreanNamesColourDialogCustomPaperAndBarcodeReasons) {
    TReportDesigner designer(ReportData{});
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    // Collects a combo box's item texts in order.
    const auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(designer.FitBox), QStringList({"맞춤", "늘이기", "비율 유지", "가운데"}));
    EXPECT_EQ(items(designer.HAlignBox), QStringList({"왼쪽", "가운데", "오른쪽", "양쪽 맞춤"}));
    EXPECT_EQ(items(designer.VAlignBox), QStringList({"위", "가운데", "아래"}));
    EXPECT_EQ(items(designer.ShapeBox), QStringList({"선", "사각형", "타원"}));
    EXPECT_TRUE(items(designer.PaperBox).contains("사용자 정의"));

    // A custom paper is sized in the two size fields, which serve no other paper.
    EXPECT_FALSE(designer.PaperWidthEdit->isEnabled());
    designer.PaperBox->setCurrentIndex(designer.PaperBox->findText(QStringLiteral("사용자 정의")));
    EXPECT_EQ(designer.reportTemplate().page.paper, "Custom");
    ASSERT_TRUE(designer.PaperWidthEdit->isEnabled());
    designer.PaperWidthEdit->setValue(150);
    // setValue does not emit editingFinished, so the signal is emitted by hand to make the
    // designer read the field.
    emit designer.PaperWidthEdit->editingFinished();
    designer.PaperHeightEdit->setValue(100);
    emit designer.PaperHeightEdit->editingFinished();
    EXPECT_EQ(designer.reportTemplate().page.customSize, QSizeF(150, 100));
    // For a custom paper, pageSize() returns the custom size: 150 by 100 here.
    EXPECT_EQ(designer.reportTemplate().page.pageSize(), QSizeF(150, 100));

    // The colour button opens the colour dialog; the chosen colour goes to the object.
    designer.addObject(ObjectKind::Text);
    designer.FitBox->setCurrentIndex(0);
    QTimer answer;
    answer.setInterval(50);
    // Answers the colour dialog from within its modal loop, the same way as the file dialog above.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        answer.stop();
        dialog->setCurrentColor(QColor(12, 34, 56));
        dialog->accept();
    });
    answer.start();
    // The click returns only after the timer has accepted the dialog.
    QTest::mouseClick(designer.ColorButton, Qt::LeftButton);
    const auto& objects = designer.reportTemplate().pages.first().objects;
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects.first().color, QColor(12, 34, 56));

    // A bar code that cannot be encoded: the encoder's reason under the panel.
    designer.addObject(ObjectKind::Barcode);
    EXPECT_FALSE(designer.BarcodeErrorLabel->isVisible());
    designer.SymbologyBox->setCurrentText(QStringLiteral("EAN13"));
    // setCurrentText does not emit activated, which only user choices raise, so it is emitted
    // here.
    emit designer.SymbologyBox->activated(designer.SymbologyBox->currentIndex());
    designer.TextEdit->setPlainText(QStringLiteral("not digits"));
    EXPECT_TRUE(designer.BarcodeErrorLabel->isVisible());
    // The label must show the encoder's own reason behind the prefix, so the expected text is
    // built from encodeBarcode.
    const QString reason = encodeBarcode(QStringLiteral("EAN13"), QStringLiteral("not digits"), true).error;
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_EQ(designer.BarcodeErrorLabel->text(), QStringLiteral("바코드 오류: ") + reason);
    // Thirteen digits form a valid EAN-13, and the label hides again.
    designer.TextEdit->setPlainText(QStringLiteral("4006381333931"));
    EXPECT_FALSE(designer.BarcodeErrorLabel->isVisible());
}

TEST_F(ReportCommandsTest, CancelledChooserPrintsNothingButRewritesTheImageFile) {
    addPage(solid(Qt::green, 8, 8));
    dialogs.answer(std::nullopt);
    report.Sp07Click();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(report.tbPrint.Active());
    // Cancelling still leaves the freshly written image file: the image is saved before the
    // chooser is asked.
    EXPECT_EQ(QImage(ReportCommands::ReportImageFile()).pixel(2, 2), QColor(Qt::green).rgb());
}

TEST_F(ReportCommandsTest, JpegPageIsHandedOverAsBitmap) {
    const QImage decoded = solid(QColor(200, 100, 50), 32, 16);
    pages.NewImagePage();
    pages.FillActivePage(workspace::Picture::fromJpeg(jpegOf(decoded), decoded), 0, 0);
    dialogs.answer(appDir.file(QStringLiteral("x.frf")));
    report.Sp07Click();
    ASSERT_EQ(runs.size(), 1);
    // A JPEG page is handed over as its decoded image, and the file on disk is BMP.
    EXPECT_EQ(graphicOf(runs[0]), decoded);
    EXPECT_EQ(QImageReader(ReportCommands::ReportImageFile()).format(), QByteArray("bmp"));
}

TEST_F(ReportCommandsTest, ImageFileThatCannotBeWrittenGivesAMessageAndLeavesNothingOpen) {
    addPage(solid(Qt::red));
    // A folder at the image file's path makes saving the image fail.
    ASSERT_TRUE(QDir().mkdir(ReportCommands::ReportImageFile())); // a folder stands in the way
    messages.answer(core::Answer::Ok);
    report.Sp07Click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(
        messages.asked[0].text.startsWith(QStringLiteral("앗! 인쇄용 그림파일을 저장하지 못했습니다")));
    EXPECT_FALSE(report.tbPrint.Active());
    // The failure ends the command before the chooser is asked.
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // With the folder gone, the same command runs normally.
    ASSERT_TRUE(QDir().rmdir(ReportCommands::ReportImageFile()));
    dialogs.answer(appDir.file(QStringLiteral("x.frf")));
    report.Sp07Click();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(rowsOf(runs[0]), 1);
}

TEST_F(ReportCommandsTest, PreviewShowsDamagedTemplateAsEmptyReportAndExports) {
    const QString damaged = appDir.file(QStringLiteral("망가진.frf"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A cut-off JSON template: the pages array is never closed.
    f.write("{\"format\": \"Pixora report template\", \"version\": 1, \"pages\": [");
    f.close();
    ReportData data;
    data.dataSets.append(
        DataSet{QStringLiteral("frTbCode"), {{{QStringLiteral("Graphic"), solid(Qt::red)}}}});
    TReportPreview preview(data);
    messages.answer(core::Answer::Ok);
    preview.loadTemplateFile(damaged);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_TRUE(messages.asked[0].text.contains(QStringLiteral("손상")));
    // A damaged template is shown as a default, empty one after one message.
    EXPECT_EQ(preview.reportTemplate(), ReportTemplate{});

    // A good template: save it again and export it as PDF from the preview's save button.
    ReportTemplate t;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.rect = QRectF(10, 10, 50, 50);
    // A default template already has a first page to add the object to.
    t.pages.first().objects.append(picture);
    const QString good = appDir.file(QStringLiteral("좋은.frf"));
    // saveTemplate returns an empty string on success.
    ASSERT_EQ(saveTemplate(t, good), QString());
    preview.loadTemplateFile(good);
    EXPECT_EQ(preview.reportTemplate(), t);
    dialogs.answer(appDir.file(QStringLiteral("내보내기.pdf")));
    // The save button picks the output type from the chosen name: .pdf exports one page and .frf
    // saves the template.
    QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(appDir.file(QStringLiteral("내보내기.pdf"))), 1);
    dialogs.answer(appDir.file(QStringLiteral("사본.frf")));
    QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
    EXPECT_EQ(loadTemplate(appDir.file(QStringLiteral("사본.frf"))).report, t);
    // A name with no extension of the offered types is saved as the chosen type, its extension added.
    dialogs.answer(appDir.file(QStringLiteral("무엇.xyz")));
    QTest::mouseClick(preview.SaveButton, Qt::LeftButton);
    EXPECT_EQ(loadTemplate(appDir.file(QStringLiteral("무엇.xyz.frf"))).report, t);
    // Only the damaged-template message was ever shown: the three saves raised none.
    EXPECT_EQ(messages.asked.size(), 1);
}

TEST_F(ReportCommandsTest, DesignerMovesAndResizesWithTheMouseWithUndoAndSaves) {
    ReportData data;
    TReportDesigner designer(data);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    designer.addObject(ObjectKind::Shape, ShapeKind::Rectangle);
    DesignCanvas* canvas = designer.Canvas;
    const QRectF start = designer.reportTemplate().pages[0].objects[0].rect;
    // Offsets are given in millimetres and turned into whole pixels. For example, at 3.78 px/mm,
    // 10 mm becomes int(37.8) = 37 px, or about 9.79 mm, which is why the checks allow 0.6 mm.
    const double perMm = canvas->pixelsPerMm();
    const QPoint inside = canvas->toPixel(start.center()).toPoint();
    const QPoint moved = inside + QPoint(int(10 * perMm), int(20 * perMm));
    QTest::mousePress(canvas, Qt::LeftButton, {}, inside);
    // A small first step before the full move, so the press turns into a drag.
    QTest::mouseMove(canvas, inside + QPoint(5, 5));
    QTest::mouseMove(canvas, moved);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, moved);
    QRectF r = designer.reportTemplate().pages[0].objects[0].rect;
    EXPECT_NEAR(r.left(), start.left() + 10, 0.6);
    EXPECT_NEAR(r.top(), start.top() + 20, 0.6);
    EXPECT_EQ(r.size(), start.size());
    EXPECT_NEAR(designer.XEdit->value(), r.left(), 1e-9); // the side panel follows

    // Drag the bottom-right handle.
    const QPoint corner = canvas->toPixel(r.bottomRight()).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(canvas, corner + QPoint(int(15 * perMm), int(5 * perMm)));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner + QPoint(int(15 * perMm), int(5 * perMm)));
    const QRectF resized = designer.reportTemplate().pages[0].objects[0].rect;
    // Resizing from that corner keeps the top-left fixed.
    EXPECT_EQ(resized.topLeft(), r.topLeft());
    EXPECT_NEAR(resized.width(), r.width() + 15, 0.6);

    // A property typed in the side panel.
    designer.NameEdit->setText(QStringLiteral("테두리"));
    emit designer.NameEdit->editingFinished();
    EXPECT_EQ(designer.reportTemplate().pages[0].objects[0].name, QStringLiteral("테두리"));

    // Each undo reverts one step, newest first: the name, the resize, the move and finally the
    // added object. The two redos then bring back the object and its move.
    designer.undo();
    EXPECT_EQ(designer.reportTemplate().pages[0].objects[0].rect, resized);
    designer.undo();
    EXPECT_EQ(designer.reportTemplate().pages[0].objects[0].rect, r);
    designer.undo();
    EXPECT_EQ(designer.reportTemplate().pages[0].objects[0].rect, start);
    designer.undo();
    EXPECT_TRUE(designer.reportTemplate().pages[0].objects.isEmpty());
    designer.redo();
    designer.redo();
    EXPECT_EQ(designer.reportTemplate().pages[0].objects[0].rect, r);

    const QString path = appDir.file(QStringLiteral("새 양식.frf"));
    dialogs.answer(path);
    // The designer has no path yet, so save() asks the scripted dialog for one.
    ASSERT_TRUE(designer.save());
    EXPECT_EQ(loadTemplate(path).report, designer.reportTemplate());
    EXPECT_EQ(designer.templatePath(), path);
}

TEST(ShippedTemplates, ReadWithoutFaultAndInTheWrittenForm) {
    const QDir shipped(QStringLiteral(PIXORA_SOURCE_DIR "/resources/shipped"));
    const QStringList names = shipped.entryList({QStringLiteral("*.frf")}, QDir::Files);
    // Exactly three shipped .frf files are expected.
    EXPECT_EQ(names.size(), 3);
    for (const QString& name : names) {
        QFile f(shipped.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const ParseResult r = parseTemplate(bytes);
        EXPECT_TRUE(r.ok()) << name.toStdString() << r.error.toStdString();
        // Parsing and writing back must reproduce the file byte for byte.
        EXPECT_EQ(serializeTemplate(r.report), bytes) << name.toStdString();
    }
}

TEST(ProgressWindow, ShowsAtZeroOfAHundredUntilTheCallerSetsItsRange) {
    output::TQrProgressF progress;
    // The window opens at 379 by 35 with a bar from 0 to 100.
    EXPECT_EQ(progress.size(), QSize(379, 35));
    EXPECT_EQ(progress.Ps1->maximum(), 100);
    progress.Ps1->setValue(40);
    progress.show(); // not modal: callers go on while it shows
    EXPECT_FALSE(progress.isModal());
    // The value set before show() reads 0 after it, as the test name says.
    EXPECT_EQ(progress.Ps1->value(), 0);
    progress.Ps1->setMaximum(3);
    progress.Ps1->setValue(2);
    // Two of three shows "66%", the fraction rounded down.
    EXPECT_EQ(progress.Ps1->text(), QStringLiteral("66%"));
    progress.hide();
}
