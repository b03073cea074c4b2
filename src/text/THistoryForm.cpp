/*
 * Shows the capture history from a HistoryStore of its own: the form opens the store, turns search
 * text, kind and period into a filter, and gives the matching ids to HistoryModel, which reads
 * each row's thumbnail and entry only when asked and caches them by id. Buttons act on the
 * selected id, reading its entry or picture file again from the store. Deleting, clearing and
 * pruning go through CaptureHistory; its changed signal reruns the search while the window is
 * visible, and textRead drops one id's cached data. Search does nothing until refresh has opened
 * the store.
 */
#include "text/THistoryForm.h"

#include "core/MessagePort.h"
#include "text/CaptureHistory.h"
#include "text/TextSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace text {

namespace {

// Thumbnails sit in a 4:3 box, 200 by 150.
constexpr int kThumbnailSide = 200;
// Cache cost limit; every insert uses the default cost of one, so each cache holds at most 400
// items.
constexpr int kCachedThumbnails = 400;

// Maps kind codes to their shown names; kindText and the kind box both read it, so its order is
// the box's order.
const struct {
    const char* kind;
    const char* text;
} kKinds[] = {
    {"screen", "화면 전체"},   {"area", "영역 지정"},   {"window", "활성 윈도우"},
    {"pick", "클릭한 윈도우"}, {"hotkey", "외부 핫키"}, {"command", "명령줄"},
};

} // namespace

HistoryModel::HistoryModel(data::HistoryStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , thumbnails_(kCachedThumbnails)
    , entries_(kCachedThumbnails) {}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ids_.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const qint64 id = idAt(index.row());
    // Id 0 means the row is out of range.
    if (!id) return {};
    if (role == Qt::DecorationRole) {
        if (QPixmap* cached = thumbnails_.object(id)) return *cached;
        QPixmap pixmap;
        pixmap.loadFromData(store_.thumbnail(id), "JPEG");
        // An unreadable thumbnail becomes a light grey 200 by 150 placeholder, which is cached
        // too, so it is not read again until forget.
        if (pixmap.isNull()) {
            pixmap = QPixmap(kThumbnailSide, kThumbnailSide * 3 / 4);
            pixmap.fill(Qt::lightGray);
        }
        // The cache owns and may delete what it holds, so it gets its own copy and the local
        // pixmap is returned.
        thumbnails_.insert(id, new QPixmap(pixmap));
        return pixmap;
    }
    // Other roles return nothing without touching the store.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::UserRole) return {};
    data::HistoryEntry* entry = entries_.object(id);
    if (!entry) {
        const std::optional<data::HistoryEntry> read = store_.entry(id);
        if (!read) return {};
        entry = new data::HistoryEntry(*read);
        entries_.insert(id, entry);
    }
    // The picture name that selectedPicture appends to the Pictures folder.
    if (role == Qt::UserRole) return entry->picture;
    // At most 400 characters of the words, then the saved file paths after a blank line.
    if (role == Qt::ToolTipRole)
        return entry->words.left(400) +
               (entry->files.isEmpty() ? QString() : "\n\n" + entry->files.join('\n'));
    // Two lines: the capture time, then kind name and size, such as "(1920×1080)".
    return QStringLiteral("%1\n%2 (%3×%4)")
        .arg(entry->taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             THistoryForm::kindText(entry->kind))
        .arg(entry->size.width())
        .arg(entry->size.height());
}

// A full reset, because the whole list is replaced; caches are kept, as they are keyed by id, not
// row.
void HistoryModel::setIds(QList<qint64> ids) {
    beginResetModel();
    ids_ = std::move(ids);
    endResetModel();
}

// Drops both cached items and repaints the row if it is listed; an id outside the current search
// only loses its cache.
void HistoryModel::forget(qint64 id) {
    thumbnails_.remove(id);
    entries_.remove(id);
    const qsizetype row = ids_.indexOf(id);
    if (row >= 0) emit dataChanged(index(int(row)), index(int(row)));
}

QString THistoryForm::kindText(const QString& kind) {
    for (const auto& k : kKinds)
        if (kind == QLatin1String(k.kind)) return QString::fromUtf8(k.text);
    // Unknown codes are shown as they are.
    return kind;
}

THistoryForm::THistoryForm(CaptureHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , history_(history)
    , store_(std::make_unique<data::HistoryStore>(CaptureHistory::folder()))
    , searchEdit_(new QLineEdit(this))
    , kindBox_(new QComboBox(this))
    , periodBox_(new QComboBox(this))
    , list_(new QListView(this))
    , status_(new QLabel(this))
    , enabledBox_(new QCheckBox(QStringLiteral("기록 사용"), this))
    , keepDaysBox_(new QSpinBox(this))
    , searchTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("THistoryForm"));
    setWindowTitle(QStringLiteral("캡쳐 기록"));
    resize(900, 640);
    // Parented to the form but deleted in the destructor, because it holds a reference to
    // `store_`.
    model_ = new HistoryModel(*store_, this);

    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->setPlaceholderText(QStringLiteral("캡쳐 속 글자로 찾기"));
    searchEdit_->setClearButtonEnabled(true);
    kindBox_->setObjectName(QStringLiteral("KindBox"));
    // The first item carries an empty kind, the others their kind code.
    kindBox_->addItem(QStringLiteral("모든 종류"), QString());
    for (const auto& k : kKinds)
        kindBox_->addItem(QString::fromUtf8(k.text), QString::fromLatin1(k.kind));
    periodBox_->setObjectName(QStringLiteral("PeriodBox"));
    // Each item carries a day count; 0 means no date limit.
    periodBox_->addItem(QStringLiteral("모든 날짜"), 0);
    periodBox_->addItem(QStringLiteral("오늘"), 1);
    periodBox_->addItem(QStringLiteral("최근 7일"), 7);
    periodBox_->addItem(QStringLiteral("최근 30일"), 30);

    list_->setObjectName(QStringLiteral("HistoryList"));
    list_->setViewMode(QListView::IconMode);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setUniformItemSizes(true);
    list_->setIconSize(QSize(kThumbnailSide, kThumbnailSide * 3 / 4));
    // The grid is larger than the icon to leave room for the two-line caption.
    list_->setGridSize(QSize(kThumbnailSide + 24, kThumbnailSide * 3 / 4 + 48));
    list_->setWordWrap(true);
    list_->setLayoutMode(QListView::Batched);
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto button = [this](const QString& text, const QString& name, void (THistoryForm::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    const TextSettings settings = TextSettings::load();
    enabledBox_->setObjectName(QStringLiteral("EnabledBox"));
    enabledBox_->setChecked(settings.historyEnabled);
    keepDaysBox_->setObjectName(QStringLiteral("KeepDaysBox"));
    // 0 is shown as the special text instead of a number.
    keepDaysBox_->setRange(0, TextSettings::kMaxKeepDays);
    keepDaysBox_->setSpecialValueText(QStringLiteral("기한 없음"));
    keepDaysBox_->setSuffix(QStringLiteral("일"));
    keepDaysBox_->setValue(settings.keepDays);

    auto* top = new QHBoxLayout;
    top->addWidget(searchEdit_, 1);
    top->addWidget(kindBox_);
    top->addWidget(periodBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("열기"), QStringLiteral("OpenBtn"), &THistoryForm::OpenClick));
    buttons->addWidget(button(QStringLiteral("복사"), QStringLiteral("CopyBtn"), &THistoryForm::CopyClick));
    buttons->addWidget(
        button(QStringLiteral("파일 보기"), QStringLiteral("ShowFileBtn"), &THistoryForm::ShowFileClick));
    buttons->addWidget(
        button(QStringLiteral("삭제"), QStringLiteral("DeleteBtn"), &THistoryForm::DeleteClick));
    buttons->addStretch(1);
    buttons->addWidget(enabledBox_);
    buttons->addWidget(new QLabel(QStringLiteral("보관"), this));
    buttons->addWidget(keepDaysBox_);
    buttons->addWidget(
        button(QStringLiteral("기록 모두 지우기"), QStringLiteral("ClearBtn"), &THistoryForm::ClearClick));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // Typing searches after a short pause, so each key press does not start a search of its own.
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(120);
    connect(searchTimer_, &QTimer::timeout, this, &THistoryForm::search);
    // Each keystroke restarts the single-shot timer, so the search runs 120 ms after the last one.
    connect(searchEdit_, &QLineEdit::textChanged, searchTimer_, qOverload<>(&QTimer::start));
    connect(kindBox_, &QComboBox::currentIndexChanged, this, &THistoryForm::search);
    connect(periodBox_, &QComboBox::currentIndexChanged, this, &THistoryForm::search);
    connect(list_, &QListView::doubleClicked, this, &THistoryForm::OpenClick);
    connect(enabledBox_, &QCheckBox::toggled, this, &THistoryForm::saveSettings);
    // editingFinished rather than valueChanged, so stepping through values does not save every
    // step.
    connect(keepDaysBox_, &QSpinBox::editingFinished, this, &THistoryForm::saveSettings);
    connect(&history_, &CaptureHistory::changed, this, [this] {
        // While hidden the list is not updated; the next search brings it up to date.
        if (isVisible()) search();
    });
    connect(&history_, &CaptureHistory::textRead, this, [this](qint64 id) { model_->forget(id); });
}

// Runs before members are destroyed, so the model is gone before `store_`, which it references;
// left to QObject it would outlive the store.
THistoryForm::~THistoryForm() {
    delete model_;
    model_ = nullptr;
}

void THistoryForm::refresh() {
    if (!store_->isOpen()) {
        QString report;
        // Opening is tried only while the store is closed; a failure empties the list and shows
        // lastError, while a non-empty report is shown as a warning even on success.
        if (!store_->open(&report)) {
            status_->setText(QStringLiteral("캡쳐 기록을 열 수 없습니다: %1").arg(store_->lastError()));
            model_->setIds({});
            return;
        }
        if (!report.isEmpty()) core::showMessage(this, report, core::Icon::Warning);
    }
    search();
}

void THistoryForm::search() {
    if (!store_->isOpen()) return;
    data::HistoryFilter filter;
    filter.words = searchEdit_->text();
    filter.kind = kindBox_->currentData().toString();
    const int days = periodBox_->currentData().toInt();
    // Midnight of the first day in range: with 7 days on the 10th, from the 4th at 00:00; 1 means
    // today from 00:00.
    if (days > 0) filter.from = QDateTime(QDate::currentDate().addDays(1 - days), QTime(0, 0));
    // Taken before setIds, whose reset clears the current index; the loop below selects the same
    // id again if it is still listed.
    const qint64 selected = selectedId();
    model_->setIds(store_->find(filter));
    const int count = model_->rowCount();
    status_->setText(filter.words.trimmed().isEmpty() ? QStringLiteral("캡쳐 %1개").arg(count)
                                                      : QStringLiteral("찾은 캡쳐 %1개").arg(count));
    for (int row = 0; row < count; ++row)
        if (model_->idAt(row) == selected) list_->setCurrentIndex(model_->index(row));
}

qint64 THistoryForm::selectedId() const {
    // 0 when nothing is selected.
    return list_->currentIndex().isValid() ? model_->idAt(list_->currentIndex().row()) : 0;
}

QImage THistoryForm::selectedPicture() const {
    const qint64 id = selectedId();
    const std::optional<data::HistoryEntry> entry = id ? store_->entry(id) : std::nullopt;
    if (!entry) return {};
    QImageReader reader(CaptureHistory::folder() + QStringLiteral("/Pictures/") + entry->picture);
    // In megabytes; a picture needing more memory reads as a null image.
    reader.setAllocationLimit(512);
    return reader.read();
}

void THistoryForm::OpenClick() {
    const QImage picture = selectedPicture();
    if (picture.isNull()) {
        // A null picture warns only when something was selected; with no selection the click does
        // nothing.
        if (selectedId())
            core::showMessage(this, QStringLiteral("캡쳐 그림을 읽을 수 없습니다."), core::Icon::Warning);
        return;
    }
    emit openRequested(picture);
}

void THistoryForm::CopyClick() {
    const QImage picture = selectedPicture();
    if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

void THistoryForm::ShowFileClick() {
    const qint64 id = selectedId();
    const std::optional<data::HistoryEntry> entry = id ? store_->entry(id) : std::nullopt;
    if (!entry) return;
    // Opens the folder of the first listed file that still exists; the message appears only when
    // none does.
    for (const QString& file : entry->files)
        if (QFileInfo::exists(file)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
            return;
        }
    core::showMessage(this, QStringLiteral("이 캡쳐는 파일로 저장되지 않았습니다."));
}

void THistoryForm::DeleteClick() {
    const qint64 id = selectedId();
    if (!id) return;
    // The model is not touched here; the list changes only when a search runs again.
    history_.remove(id);
}

void THistoryForm::ClearClick() {
    if (core::showMessage(this, QStringLiteral("캡쳐 기록을 모두 지우시겠습니까?"), core::Icon::Question,
                          core::Buttons::YesNo) != core::Answer::Yes)
        return;
    history_.clear();
}

void THistoryForm::saveSettings() {
    // Loaded first so that settings this form does not edit keep their saved values.
    TextSettings settings = TextSettings::load();
    settings.historyEnabled = enabledBox_->isChecked();
    settings.keepDays = keepDaysBox_->value();
    if (!settings.save())
        core::showMessage(this, QStringLiteral("설정을 저장할 수 없습니다."), core::Icon::Warning);
    // Prunes even when saving failed.
    history_.prune();
}

} // namespace text
