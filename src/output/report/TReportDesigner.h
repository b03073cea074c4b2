#pragma once

#include "output/report/ReportData.h"
#include "output/report/ReportTemplate.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace output::report {

class DesignCanvas;

// The template designer: place, select, move and resize objects with the mouse, edit their
// properties in the side panel, undo and redo, open and save ".frf" files.
class TReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit TReportDesigner(ReportData sample, QWidget* parent = nullptr);

    void loadTemplateFile(const QString& path);
    const ReportTemplate& reportTemplate() const { return report_; }
    QString templatePath() const { return path_; }
    DesignCanvas* Canvas;

    // Adds an object of `kind` in the middle of the page and selects it.
    void addObject(ObjectKind kind, ShapeKind shape = ShapeKind::Rectangle);
    void deleteSelected();
    void undo();
    void redo();
    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }
    // Saves under the current name (asks for one when there is none); false when nothing was saved.
    bool save();
    bool saveAs();
    void open();
    // True when the template differs from what was last loaded or saved.
    bool isModified() const;
    // Closing (닫기, Esc, the window's close box) asks first when there are unsaved changes.
    void reject() override;

    // Side panel fields (named for tests).
    QLineEdit* NameEdit;
    QDoubleSpinBox *XEdit, *YEdit, *WidthEdit, *HeightEdit;
    QPlainTextEdit* TextEdit;
    QComboBox* PaperBox;
    QDoubleSpinBox *PaperWidthEdit, *PaperHeightEdit; // custom paper only
    QCheckBox* LandscapeBox;
    QComboBox *FitBox, *HAlignBox, *VAlignBox, *ShapeBox, *SymbologyBox;
    QPushButton *ColorButton, *PenColorButton, *FillButton; // open the colour dialog
    QCheckBox* FillBox;
    QLabel* BarcodeErrorLabel; // the encoder's reason when the selected bar code cannot be made

    // Asks for a colour; the colour dialog unless replaced. An invalid answer keeps the colour.
    std::function<QColor(const QColor&)> pickColour;

private:
    // Asks about unsaved changes: false when the designer must stay open.
    bool confirmClose();
    void remember(); // before every change, for undo
    void setTemplate(ReportTemplate t, const QString& path);
    void showProperties();
    void applyProperties();
    void applyPage();
    void chooseColour(QColor ReportObject::*member);
    void showBarcodeError();
    void updateTitle();
    ReportObject* current();

    ReportData sample_;
    ReportTemplate report_;
    QString path_;
    // The file at path_ could not be read: saving asks for a name instead of writing over it.
    bool pathUnread_ = false;
    ReportTemplate saved_; // as last loaded or saved
    QList<ReportTemplate> undo_, redo_;
    bool filling_ = false;

    QSpinBox* PageBox;
    QLineEdit *FieldEdit, *FontEdit;
    QDoubleSpinBox *FontSizeEdit, *PenWidthEdit;
    QCheckBox *BoldBox, *ItalicBox, *ShowTextBox;
    QFormLayout* form_;
};

} // namespace output::report
