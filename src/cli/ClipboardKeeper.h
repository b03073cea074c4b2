#pragma once

#include <QImage>
#include <QString>

namespace cli {

// The clipboard of X is served by the process that set it, so a capture that ends must leave
// someone behind: a small process of its own session that holds the picture until another program
// takes the clipboard. Returns once that process owns the clipboard; false with `why` otherwise.
bool handOverToClipboardKeeper(const QImage& picture, QString* why);

// The keeper's side ("--keep-clipboard"): reads the picture from standard input, takes the
// clipboard, reports "ok" on standard output and serves until the clipboard goes to someone else.
int keepClipboard(int& argc, char** argv);

} // namespace cli
