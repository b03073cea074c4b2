/*
 * Shows where the finished recording was saved and how large it is, then offers buttons for the
 * next step. Apart from Close, which accepts the dialog, each button only emits its own signal and
 * leaves the dialog open, so the caller connects those signals to the actual actions.
 */
#include "record/TRecordDoneDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace record {

TRecordDoneDlg::TRecordDoneDlg(const QString& path, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TRecordDoneDlg"));
    setWindowTitle(QStringLiteral("녹화 완료"));
    auto* column = new QVBoxLayout(this);
    const QFileInfo info(path);
    // Size uses base 1024 with one decimal, so 1,572,864 bytes reads as "1.5 MB". The path is
    // shown with the platform's separators.
    auto* text =
        new QLabel(QStringLiteral("녹화를 마쳤습니다.\n%1\n(%2)")
                       .arg(QDir::toNativeSeparators(path),
                            QLocale(QLocale::Korean)
                                .formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat)),
                   this);
    // Selectable so the path can be copied with the mouse, though it cannot be edited.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    auto* grid = new QGridLayout;
    // Each button gets an object name, so it can be found by name as well as through its public
    // member.
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    OpenButton = button(QStringLiteral("열기"), "OpenButton");
    FolderButton = button(QStringLiteral("폴더 열기"), "FolderButton");
    CopyButton = button(QStringLiteral("파일로 복사"), "CopyButton");
    GifButton = button(QStringLiteral("GIF 만들기"), "GifButton");
    PageButton = button(QStringLiteral("첫 장면을 이미지로"), "PageButton");
    CloseButton = button(QStringLiteral("닫기"), "CloseButton");
    // Compared without regard to case, so "clip.GIF" also disables the button; a GIF has nothing
    // to convert.
    GifButton->setEnabled(info.suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) != 0);
    // Two rows of three: file actions on top, derived outputs and Close below.
    grid->addWidget(OpenButton, 0, 0);
    grid->addWidget(FolderButton, 0, 1);
    grid->addWidget(CopyButton, 0, 2);
    grid->addWidget(GifButton, 1, 0);
    grid->addWidget(PageButton, 1, 1);
    grid->addWidget(CloseButton, 1, 2);
    column->addLayout(grid);
    connect(OpenButton, &QPushButton::clicked, this, &TRecordDoneDlg::openClicked);
    connect(FolderButton, &QPushButton::clicked, this, &TRecordDoneDlg::folderClicked);
    connect(CopyButton, &QPushButton::clicked, this, &TRecordDoneDlg::copyClicked);
    connect(GifButton, &QPushButton::clicked, this, &TRecordDoneDlg::gifClicked);
    connect(PageButton, &QPushButton::clicked, this, &TRecordDoneDlg::pageClicked);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Enter closes the dialog rather than triggering any file action.
    CloseButton->setDefault(true);
}

} // namespace record
