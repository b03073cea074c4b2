// FolderList.txt: any bytes give names or an error, never both; what was read survives the writer
// unchanged (read, write, read is a fixed point). The file is read from disk as the program does.
#include "FuzzSupport.h"
#include "output/FolderListFile.h"

using output::FolderListFile;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FolderListFile::ReadResult first =
        FolderListFile::read(fuzz::scratchFile(QStringLiteral("FolderList.txt"), fuzz::bytesOf(data, size)));
    FUZZ_CHECK(first.ok() || first.names.isEmpty());
    const QByteArray written = FolderListFile::format(first.names);
    const FolderListFile::ReadResult again = FolderListFile::parse(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(FolderListFile::format(again.names) == written);
    return 0;
}
