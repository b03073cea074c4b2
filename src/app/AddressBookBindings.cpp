#include "app/Bindings.h"
#include "app/TFormMain.h"
#include "messaging/addressbook/TAddressBook.h"

#include <QLayout>
#include <QTabWidget>

namespace app {

namespace {

constexpr int kAddressTab = 2; // "MMS 의 발송"

// The MMS window is not in the program yet: the targets are filled and the log line is ready, and
// nothing opens. This is the one place to show it once it exists.
void showQuillsendForm(TFormMain& /*form*/, const QString& /*logLine*/) {}

} // namespace

void bindAddressBook(TFormMain& form) {
    messaging::addressbook::AddressBookHooks hooks;
    hooks.openMmsWindow = [&form](const QString& logLine) { showQuillsendForm(form, logLine); };
    // The progress window of deletions and transfers and the usage-text viewer join through the other
    // hooks when they are in the program; until then the work runs without them.
    auto* book = new messaging::addressbook::TAddressBook(form.database(), std::move(hooks));
    book->setObjectName(QStringLiteral("AddressBook"));
    form.addressBook = book;
    form.PageControlM->widget(kAddressTab)->layout()->addWidget(book);
    QObject::connect(form.PageControlM, &QTabWidget::currentChanged, book,
                     [book](int index) { book->PageControlMChange(index == kAddressTab); });
}

} // namespace app
