#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "messaging/addressbook/TAddressBook.h"
#include "messaging/mms/TQuillsendForm.h"
#include "output/TQrProgressF.h"
#include "web/TSqBook.h"
#include "web/TWebBrowser.h"

#include <QLayout>
#include <QProgressBar>
#include <QTabWidget>

namespace app {

namespace {

constexpr int kAddressTab = 2; // "MMS 의 발송"

// The MMS window is made on its first use (it holds a browser, which is not worth its start-up
// time until then) and kept for the rest of the run: its login, log and chosen files stay.
void showQuillsendForm(TFormMain& form, const QString& logLine) {
    auto* window = form.findChild<messaging::mms::TQuillsendForm*>(QStringLiteral("QuillsendForm"));
    if (!window) {
        messaging::mms::QuillsendHooks hooks;
        hooks.makeBrowser = [](QWidget* parent) -> QWidget* { return new web::TWebBrowser(parent); };
        if (auto* viewer = form.findChild<web::TSqBook*>(QStringLiteral("SqBook")))
            hooks.showUsageText = [viewer](int number) { web::showUsageText(*viewer, number); };
        window = new messaging::mms::TQuillsendForm(form.database(), std::move(hooks), &form);
    }
    window->appendLog(logLine);
    window->exec();
}

} // namespace

void bindAddressBook(TFormMain& form) {
    messaging::addressbook::AddressBookHooks hooks;
    hooks.openMmsWindow = [&form](const QString& logLine) { showQuillsendForm(form, logLine); };
    // The progress window and the usage-text viewer are made once by the print bindings, which run first.
    if (auto* progress = form.findChild<output::TQrProgressF*>(QStringLiteral("QrProgressF"))) {
        hooks.progressStart = [progress](int maximum) {
            progress->show();
            progress->Ps1->setMaximum(std::max(1, maximum));
        };
        hooks.progressStep = [progress](int position) { progress->Ps1->setValue(position); };
        hooks.progressFinish = [progress] { progress->hide(); };
    }
    if (auto* viewer = form.findChild<web::TSqBook*>(QStringLiteral("SqBook")))
        hooks.showUsageText = [viewer](int number) { web::showUsageText(*viewer, number); };
    auto* book = new messaging::addressbook::TAddressBook(form.database(), std::move(hooks));
    book->setObjectName(QStringLiteral("AddressBook"));
    form.addressBook = book;
    form.PageControlM->widget(kAddressTab)->layout()->addWidget(book);
    QObject::connect(form.PageControlM, &QTabWidget::currentChanged, book,
                     [book](int index) { book->PageControlMChange(index == kAddressTab); });
}

} // namespace app
