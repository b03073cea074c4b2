// Favourites and bookmarks: the first byte picks the reader (a shortcut file, a Chromium Bookmarks
// file, a Firefox places.sqlite); the rest is the file. Every address that comes out is one the
// program may open, and every caption is cut to the menu's length.
#include "FuzzSupport.h"
#include "web/Favourites.h"

using web::Favourite;

namespace {

void checkTree(const QList<Favourite>& entries, int depth) {
    FUZZ_CHECK(depth < 64);
    for (const Favourite& f : entries) {
        FUZZ_CHECK(f.caption.size() <= web::kFavouriteMaxLength + 2);
        if (f.isFolder())
            checkTree(f.children, depth + 1);
        else
            FUZZ_CHECK(web::isFavouriteAddress(f.url));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const std::optional<QUrl> url =
            web::readShortcutFile(fuzz::scratchFile(QStringLiteral("f.url"), bytes));
        if (url) FUZZ_CHECK(web::isFavouriteAddress(*url));
        break;
    }
    case 1:
        checkTree(web::parseChromiumBookmarks(bytes), 0);
        break;
    case 2:
        checkTree(web::readFirefoxPlaces(fuzz::scratchFile(QStringLiteral("places.sqlite"), bytes)), 0);
        break;
    }
    return 0;
}
