/*
 * Helpers for tests of the MMS window. SetUp opens the database, shows a main window to parent the
 * form and builds the form with hooks that record usage-text numbers; TearDown destroys the form
 * before closing the database. The other helpers fill the tables and drive the window, either with
 * synthetic Qt events or with real X events from xdotool. They also read back state such as the
 * selected rows or the window frame as the X server reports it.
 */
#include "QuillsendFixture.h"

#include "messaging/GatewaySettings.h"
#include "messaging/Scrambler.h"
#include "messaging/mms/TargetsTab.h"

#include "controls/ColouredTabBar.h"
#include "controls/TCustomPageControles.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

void QuillsendFixture::SetUp() {
    ASSERT_TRUE(db.open().ok());
    mainWindow.setGeometry(100, 80, 900, 700);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    // Set before make(), so the form is built with the hook already in place.
    hooks.showUsageText = [this](int number) { usageTexts << number; };
    make();
}

void QuillsendFixture::make() {
    form = std::make_unique<messaging::mms::TQuillsendForm>(db, hooks, &mainWindow);
}

void QuillsendFixture::TearDown() {
    // The form goes first because it was built over the open database.
    form.reset();
    db.close();
}

void QuillsendFixture::setTargets(const QList<data::TargetRow>& rows) {
    // Clearing first makes the targets hold exactly `rows`. The sent mark is written only when it
    // is non-empty, using the id that append() returned.
    ASSERT_TRUE(data::Member2Table::clear(db).ok());
    for (const data::TargetRow& row : rows) {
        const data::Outcome<qint64> mast = data::Member2Table::append(db, row.name, row.hp);
        ASSERT_TRUE(mast.ok()) << mast.result.message.toStdString();
        if (!row.bsCheck.isEmpty()) {
            ASSERT_TRUE(data::Member2Table::setBsCheck(db, mast.value, row.bsCheck).ok());
        }
    }
}

void QuillsendFixture::storeAccount(const QString& id, const QString& password, const QString& subject,
                                    const QString& callback) {
    data::AccountRow account;
    account.myId = id;
    account.smsJemok = subject;
    account.smsCallback = callback;
    // The password is stored scrambled with the key from ScrambleKey::read(), not as given.
    account.pass = messaging::ScrambleText(password, messaging::ScrambleKey::read()).value();
    ASSERT_TRUE(data::MsgUsrTable::write(db, account).ok());
}

void QuillsendFixture::show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The short extra wait lets queued layout and paint events run after the window is exposed.
    QTest::qWait(50);
}

QList<data::TargetRow> QuillsendFixture::targets() {
    return data::Member2Table::list(db).value;
}

QList<int> QuillsendFixture::selectedTargetRows() {
    return form->Targets->selectedRows();
}

void QuillsendFixture::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void QuillsendFixture::realClick(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    // --sync makes xdotool wait until the pointer has reached the point before it clicks. The 150
    // ms wait then lets the application handle the X events.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(150);
}

void QuillsendFixture::realKeys(const QStringList& xdotoolArguments) {
    QProcess::execute(QStringLiteral("xdotool"), xdotoolArguments);
}

QuillsendFixture::LaterKeys::LaterKeys(std::function<bool()> ready, QList<QStringList> commands)
    : commands_(std::move(commands)) {
    helper_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Each finished helper starts the next command, so the commands run strictly one after
    // another.
    QObject::connect(&helper_, &QProcess::finished, [this] {
        if (!commands_.isEmpty()) helper_.start(QStringLiteral("xdotool"), commands_.takeFirst());
    });
    // Checked every 50 ms from the event loop. started_ keeps the first command from starting
    // twice, and an empty list never starts anything.
    QObject::connect(&poll_, &QTimer::timeout, [this, ready = std::move(ready)] {
        if (started_ || !ready() || commands_.isEmpty()) return;
        started_ = true;
        poll_.stop();
        helper_.start(QStringLiteral("xdotool"), commands_.takeFirst());
    });
    poll_.start(50);
}

QuillsendFixture::LaterKeys::~LaterKeys() {
    poll_.stop();
    // Emptying the list first keeps the finished handler from starting another command while the
    // running one is awaited. A helper still running after 5 s is killed.
    commands_.clear();
    if (helper_.state() != QProcess::NotRunning && !helper_.waitForFinished(5000)) {
        helper_.kill();
        helper_.waitForFinished(2000);
    }
}

std::unique_ptr<QuillsendFixture::LaterKeys>
QuillsendFixture::realKeysWhen(std::function<bool()> ready, const QList<QStringList>& xdotoolCommands) {
    return std::make_unique<LaterKeys>(std::move(ready), xdotoolCommands);
}

void QuillsendFixture::clickTab(int index) {
    auto* bar = form->PageControl1->colouredTabBar();
    // Clicks the tab's painted rectangle, so the click lands on what is actually drawn.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->paintedTabRect(index).center());
    QTest::qWait(50);
}

void QuillsendFixture::type(QWidget* widget, const QString& text) {
    widget->setFocus();
    // Key events carrying the text: Qt's key helpers only know ASCII keys.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QString QuillsendFixture::jpeg(int seed) {
    // The width 40 + seed and the hue (seed * 70) % 360 make each seed's picture differ: seed 3
    // gives 43 by 30 pixels at hue 210. The file name contains non-ASCII characters.
    QImage image(40 + seed, 30, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 70) % 360, 200, 200));
    const QString path = dir.file(QStringLiteral("사진%1.jpg").arg(seed));
    EXPECT_TRUE(image.save(path, "JPG"));
    return path;
}

QRect QuillsendFixture::frameOnServer(const QWidget* widget) {
    auto run = [](const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        // A tool that does not finish within 3 s gives empty text, which later makes the whole
        // result empty.
        return p.waitForFinished(3000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString id = QString::number(widget->winId());
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    auto number = [&](const QString& text, const QString& label) {
        const QRegularExpressionMatch m =
            QRegularExpression(label + QStringLiteral(":\\s*(-?\\d+)")).match(text);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = number(info, QStringLiteral("Absolute upper-left X")),
               y = number(info, QStringLiteral("Absolute upper-left Y"));
    const auto w = number(info, QStringLiteral("Width")), h = number(info, QStringLiteral("Height"));
    const QRegularExpressionMatch e =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    // Any value that cannot be read gives an empty rectangle rather than a partial one.
    if (!x || !y || !w || !h || !e.hasMatch()) return {};
    const int left = e.captured(1).toInt(), right = e.captured(2).toInt(), top = e.captured(3).toInt(),
              bottom = e.captured(4).toInt();
    // For example, a client area at 110,130 of 900 by 700 with extents 2, 2, 30, 2 (left, right,
    // top, bottom) gives the frame 108,100 of 904 by 732.
    return QRect(*x - left, *y - top, *w + left + right, *h + top + bottom);
}
