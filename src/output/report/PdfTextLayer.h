#pragma once

#include <QByteArray>

namespace output::report {

// Makes the text layer of a PDF written by Qt read the characters that were drawn. Qt names each
// glyph of an embedded font by the lowest character the font maps to it; fonts that map control
// characters onto their space glyph (the Nanum fonts do) so give every space as U+0001, and search and
// copy from the PDF fail. Such entries of the character maps become spaces, in place and with the same
// length, so the file's offsets stay valid. A PDF without such entries is returned unchanged.
QByteArray repairPdfTextLayer(QByteArray pdf);

} // namespace output::report
