// INI files: any bytes read without harm; a value written is read back as written, and writing one
// key leaves the value of another as it was.
#include "FuzzSupport.h"
#include "core/IniFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFile(QStringLiteral("fuzz.ini"), fuzz::bytesOf(data, size));
    core::IniFile ini(path);
    const QString other = ini.ReadString(QStringLiteral("Main"), QStringLiteral("Left"), QStringLiteral("?"));
    ini.ReadString(QStringLiteral("메인"), QStringLiteral("폴더"), {});
    for (const QString& value :
         {QStringLiteral("900"), QStringLiteral("캡쳐 폴더"), QStringLiteral("Café")}) {
        FUZZ_CHECK(ini.WriteString(QStringLiteral("Main"), QStringLiteral("Width"), value));
        FUZZ_CHECK(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Width"), {}) == value);
        FUZZ_CHECK(ini.ReadString(QStringLiteral("Main"), QStringLiteral("Left"), QStringLiteral("?")) ==
                   other);
    }
    return 0;
}
