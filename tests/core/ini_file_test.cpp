/*
 * Tests IniFile, which reads and writes single values in a profile-style file and rereads the file
 * on every call. Reads match section and key names ignoring case and surrounding spaces, strip one
 * matching pair of quotes and use only the first section of a name. A write replaces one line or
 * adds one inside its section, and every other byte stays as it was. The file is kept as code page
 * 949, or as UTF-8 when its contents need it. Refused or failed writes leave the old file whole,
 * with no extra file in the folder.
 */
#include "core/IniFile.h"

#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared first, so it exists before filePath is called.
    QString path = dir.filePath("CapForm.ini");

    // An ASSERT here returns only from this helper. The QFile closes when it goes out of scope, so
    // the bytes are on disk before IniFile reads them.
    void writeBytes(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file gives an empty array, which lets tests compare whole file contents directly.
    QByteArray bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    core::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Config", "Garo", "845"), "845");
    writeBytes("[Config]\r\nGaro=1000\r\n");
    EXPECT_EQ(ini.ReadString("Other", "Garo", "845"), "845");
    EXPECT_EQ(ini.ReadString("Config", "Sero", "653"), "653");
    // The same object sees the file written after it was constructed, because every read goes to
    // disk.
    EXPECT_EQ(ini.ReadString("Config", "Garo", "845"), "1000");
}

// The first line starts with ';', so it is a comment even though it holds '='. The padded "[
// config ]" and "GARO" still match. An unmatched quote and a ';' after a value are kept as text.
// Lines may end with CRLF, LF or CR, and a last line with no break is still read.
TEST_F(IniFileTest, ReadsLikeTheProfileApi) {
    writeBytes("; a comment=with equals\r\n"
               "[Other]\r\nGaro=1\r\n"
               "  [ config ]  \r\n"
               "  GARO  =  1000  \r\n"
               "Quoted=\"  spaced  \"\r\n"
               "Single=' x '\r\n"
               "Half=\"open\r\n"
               "Empty=\r\n"
               "Eq=a=b\r\n"
               "Inline=1 ; stays\r\n"
               "a line without an equals sign\n"
               "Lf=lf\n"
               "Cr=cr\r"
               "Last=last");
    core::IniFile ini(path);
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {{"garo", "1000"},
                 {"quoted", "  spaced  "},
                 {"single", " x "},
                 {"half", "\"open"},
                 {"empty", ""},
                 {"eq", "a=b"},
                 {"inline", "1 ; stays"},
                 {"lf", "lf"},
                 {"cr", "cr"},
                 {"last", "last"},
                 {"; a comment", "dflt"}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString("Config", c.key, "dflt"), QString(c.expected)) << c.key;
}

TEST_F(IniFileTest, OnlyTheFirstSectionOfANameCounts) {
    writeBytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n");
    core::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "z", "none"), "none");
    ASSERT_TRUE(ini.WriteString("A", "z", "5"));
    // z=5 lands after x=1 inside the first [A]. The later [a] is neither read nor changed.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=1\r\nz=5\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n"));
}

TEST_F(IniFileTest, WritingCreatesFileAndSectionWithCrLf) {
    core::IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Config", "Garo", "845"));
    ASSERT_TRUE(ini.WriteString("Config", "Sero", "653"));
    ASSERT_TRUE(ini.WriteString("Default", "Folder", "/opt/pixora"));
    // A new section is separated from the previous one by a blank line, and every written line
    // ends with CRLF.
    EXPECT_EQ(bytes(),
              QByteArray("[Config]\r\nGaro=845\r\nSero=653\r\n\r\n[Default]\r\nFolder=/opt/pixora\r\n"));
}

TEST_F(IniFileTest, OtherLinesStayByteForByte) {
    // Written by another program: LF endings, comments, odd lines, blanks, cp949 text, no final
    // line break.
    const QByteArray before = "; \xC1\xD6\xBC\xAE\n"
                              "[Config]\n"
                              "GrpName1 = \xB1\xD7\xB8\xB2\t\n"
                              "   odd line\n"
                              "\n"
                              "Garo=845\n"
                              "\n"
                              "[Tail]\r\n"
                              "k=v";
    writeBytes(before);
    core::IniFile ini(path);
    // The existing line keeps its own name spelling and its LF ending. Only the value changes.
    ASSERT_TRUE(ini.WriteString("config", "GARO", "1000"));
    QByteArray expected = before;
    expected.replace("Garo=845\n", "Garo=1000\n");
    EXPECT_EQ(bytes(), expected);

    // A new key goes after the section's last entry; the previous last line gains an ending.
    ASSERT_TRUE(ini.WriteString("Config", "Sero", "700"));
    // A new key goes after the section's last entry, before the blank line, and ends with CRLF.
    // "k=v" had no ending, so it gains one before k2 is appended.
    expected.replace("Garo=1000\n", "Garo=1000\nSero=700\r\n");
    EXPECT_EQ(bytes(), expected);
    ASSERT_TRUE(ini.WriteString("Tail", "k2", "v2"));
    expected.append("\r\nk2=v2\r\n");
    EXPECT_EQ(bytes(), expected);
    // The spaces around the name and the trailing tab are trimmed from the read value.
    EXPECT_EQ(ini.ReadString("Config", "GrpName1", ""), QString::fromUtf8("그림"));
}

TEST_F(IniFileTest, KoreanValuesAreCodePage949OnDisk) {
    core::IniFile ini(path);
    const QString value = QString::fromUtf8("그림판 ₩ ★ 똠");
    ASSERT_TRUE(ini.WriteString(QString::fromUtf8("설정"), QString::fromUtf8("이름"), value));
    EXPECT_EQ(bytes(),
              QByteArray("[\xBC\xB3\xC1\xA4]\r\n\xC0\xCC\xB8\xA7=\xB1\xD7\xB8\xB2\xC6\xC7 \xA3\xDC \xA1\xDA "
                         "\x8C\x63\r\n"));
    // The won sign comes back full-width, because that is how it was encoded.
    EXPECT_EQ(ini.ReadString(QString::fromUtf8("설정"), QString::fromUtf8("이름"), ""),
              QString::fromUtf8("그림판 ￦ ★ 똠"));
}

// A value code page 949 cannot hold turns the file into UTF-8 behind a byte-order mark, every other
// line kept as text; once all of it fits again the file goes back to code page 949.
TEST_F(IniFileTest, TextOutsideCodePage949MakesTheFileUtf8AndBack) {
    writeBytes("; \xB1\xD7\xB8\xB2\r\n[Config]\r\nGrpName1=\xB1\xD7\xB8\xB2\r\n");
    core::IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Config", "GrGyungro1", QString::fromUtf8("/home/josé/bin/그림")));
    // One value outside code page 949 turns the whole file into UTF-8 behind a byte-order mark,
    // and the existing code page 949 lines are converted to UTF-8 as well.
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF; 그림\r\n[Config]\r\nGrpName1=그림\r\n"
                                  "GrGyungro1=/home/josé/bin/그림\r\n"));
    EXPECT_EQ(ini.ReadString("config", "grgyungro1", ""), QString::fromUtf8("/home/josé/bin/그림"));
    EXPECT_EQ(ini.ReadString("Config", "GrpName1", ""), QString::fromUtf8("그림"));

    // UTF-8 names are found too, and a UTF-8 file stays UTF-8 while it needs to.
    ASSERT_TRUE(ini.WriteString(QString::fromUtf8("설정"), QString::fromUtf8("café"), "1"));
    EXPECT_EQ(ini.ReadString(QString::fromUtf8("설정"), QString::fromUtf8("CAFÉ"), ""), "1");
    EXPECT_TRUE(bytes().startsWith("\xEF\xBB\xBF"));

    core::IniFile fits(dir.filePath("fits.ini"));
    QFile utf8(fits.fileName());
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write("\xEF\xBB\xBF[Config]\r\nFolder=/home/josé\r\nGaro=845\r\n");
    utf8.close();
    EXPECT_EQ(fits.ReadString("Config", "Folder", ""), QString::fromUtf8("/home/josé"));
    ASSERT_TRUE(fits.WriteString("Config", "Folder", QString::fromUtf8("/home/보고서")));
    QFile back(fits.fileName());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Once every line fits code page 949 again, the mark is dropped and the file is written back
    // in that code page.
    EXPECT_EQ(back.readAll(),
              QByteArray("[Config]\r\nFolder=/home/\xBA\xB8\xB0\xED\xBC\xAD\r\nGaro=845\r\n"));
}

// A file saved by a UTF-8 editor (no byte-order mark) is read as UTF-8 and stays UTF-8 whatever is
// written into it; a code page 949 file whose bytes happen to mean nothing in UTF-8 is still read so.
TEST_F(IniFileTest, Utf8WithoutAMarkIsReadAsUtf8AndKeptSo) {
    const QByteArray before = "; 설정\r\n[Config]\r\nGrpName1=그림판\r\nFolder=/home/보고서\r\n";
    writeBytes(before);
    core::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Config", "GrpName1", ""), QString::fromUtf8("그림판"));
    ASSERT_TRUE(ini.WriteString("Config", "GrGyungro1", QString::fromUtf8("/home/josé/bin")));
    ASSERT_TRUE(ini.WriteString("Config", "Folder", QString::fromUtf8("/home/사진")));
    EXPECT_EQ(bytes(), QByteArray("; 설정\r\n[Config]\r\nGrpName1=그림판\r\nFolder=/home/사진\r\n"
                                  "GrGyungro1=/home/josé/bin\r\n"));
    EXPECT_EQ(ini.ReadString("Config", "GrGyungro1", ""), QString::fromUtf8("/home/josé/bin"));

    // Bytes that are not valid UTF-8 and carry no mark are read as code page 949.
    writeBytes("[Config]\r\nGrpName1=\xB1\xD7\xB8\xB2\xC6\xC7\r\n");
    EXPECT_EQ(ini.ReadString("Config", "GrpName1", ""), QString::fromUtf8("그림판"));
}

TEST_F(IniFileTest, NothingIsCachedBetweenCalls) {
    core::IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Config", "Folder", "one"));
    writeBytes("[Config]\r\nFolder=two\r\n");
    // A change made outside the object is seen on the next call. The following write builds on the
    // current file, not on the earlier one.
    EXPECT_EQ(ini.ReadString("Config", "Folder", ""), "two");
    ASSERT_TRUE(ini.WriteString("Config", "Other", "x"));
    EXPECT_EQ(bytes(), QByteArray("[Config]\r\nFolder=two\r\nOther=x\r\n"));
}

TEST_F(IniFileTest, WriteLeavesNoTemporaryFileBehind) {
    core::IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Config", "a", "1"));
    ASSERT_TRUE(ini.WriteString("Config", "a", "2"));
    // The filter includes hidden files, so any leftover from a write would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CapForm.ini"});
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAlone) {
    const QByteArray before = "[Config]\r\nFolder=keep\r\n";
    writeBytes(before);
    core::IniFile ini(path);
    // Line breaks would plant new keys or sections; '=' in a key or ']' in a section cannot be
    // read back.
    EXPECT_FALSE(ini.WriteString("Config", "Folder", "x\r\n[Evil]\r\ny=1"));
    // Each refused call returns false without touching the file. An empty section and a key of
    // only spaces are refused as well.
    EXPECT_FALSE(ini.WriteString("Config", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("Con]fig", "a", "1"));
    EXPECT_FALSE(ini.WriteString("", "a", "1"));
    EXPECT_FALSE(ini.WriteString("Config", " ", "1"));
    EXPECT_EQ(bytes(), before);
}

TEST_F(IniFileTest, AFailedWriteLeavesTheOldFileWhole) {
    // A missing parent folder is not created, and the write fails.
    EXPECT_FALSE(core::IniFile(dir.filePath("missing/sub.ini")).WriteString("Config", "a", "1"));
    // A full disk, with a file small enough to sit in any write buffer.
    const QByteArray before = "[Config]\r\nFolder=keep\r\nGaro=845\r\n";
    writeBytes(before);
    core::IniFile ini(path);
    // FullDisk lives for one iteration only, so its limit covers a single write. Both 0 and 12
    // bytes are less than the new content needs.
    for (const rlim_t room : {rlim_t(0), rlim_t(12)}) {
        FullDisk full(room);
        EXPECT_FALSE(ini.WriteString("Config", "Folder", "changed")) << room;
    }
    // After both failures the old content is still there and no partial file remains.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CapForm.ini"});
}

} // namespace
