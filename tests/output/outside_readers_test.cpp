// Every reader of the output side meets special files in place of its file: each refuses at once with
// its message instead of blocking on a FIFO or reading a device forever.
#include "SpecialFiles.h"
#include "output/FolderListFile.h"
#include "output/report/ReportTemplate.h"
#include "workspace/PictureFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(OutsideReaders, SpecialFilesAreRefusedAtOnceByTemplatesListsAndPictures) {
    const special::Watchdog watchdog("readers meeting special files", 60);
    QTemporaryDir dir;
    for (const special::Kind kind : special::all) {
        SCOPED_TRACE(special::name(kind));
        const auto make = [&](const QString& name) {
            const QString path = dir.filePath(QStringLiteral("%1-%2").arg(int(kind)).arg(name));
            EXPECT_TRUE(special::make(path, kind));
            return path;
        };
        const output::report::ParseResult report = output::report::loadTemplate(make("양식.frf"));
        EXPECT_FALSE(report.ok());
        EXPECT_TRUE(report.error.contains(QStringLiteral("일반 파일이 아닙니다"))) << report.error.toStdString();

        const output::FolderListFile::ReadResult list = output::FolderListFile::read(make("FolderList.txt"));
        EXPECT_FALSE(list.ok());
        EXPECT_TRUE(list.names.isEmpty());

        for (const QString& picture : {make("사진.jpg"), make("그림.bmp")}) {
            const workspace::PictureLoad load = workspace::loadPictureFile(picture);
            EXPECT_FALSE(load.ok) << picture.toStdString();
            EXPECT_FALSE(load.error.isEmpty());
        }
    }
}

} // namespace
