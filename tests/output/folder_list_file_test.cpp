/*
 * Checks the reader and writer of the folder name list file: parse and format work on bytes, read
 * and write on a path, and clipName cuts one name. Writing gives a fixed header and one quoted,
 * escaped line per name; reading accepts that and looser files from other writers and returns
 * names or an error text, not both. Round trips, hand-made, mutated and large inputs check that
 * the two stay consistent.
 */
#include "output/FolderListFile.h"

#include "FolderListMutator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

using output::FolderListFile;
using namespace std::string_literals;

namespace {

// The bytes the writer puts before any name: a version line, a table definition with one List
// field, an empty index definition and the header row, each ending in CRLF.
const QByteArray kHead = "\"@@FILE VERSION@@\",\"251\"\r\n"
                         "\"@@TABLEDEF START@@\"\r\n"
                         "\"List=String,30,\"\"List\"\",\"\"\"\",21,Data,\"\"\"\"\"\r\n"
                         "\"@@INDEXDEF START@@\"\r\n"
                         "\"@@INDEXDEF END@@\"\r\n"
                         "\"@@TABLEDEF END@@\"\r\n"
                         "\"List\",\r\n";

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(FolderListFile, WritesTheKnownBytes) {
    EXPECT_EQ(FolderListFile::format({}), kHead);
    // The last name holds a real NUL: QString's length keeps it, where a C string would end there.
    const QStringList names{u("보고서"), u(""), u("say \"hi\", 50%"), u("a\r\nb") + QChar(0) + u("c")};
    // An empty name is a bare comma with no quotes; otherwise quotes are doubled, a percent sign
    // becomes %%, and CR, LF and NUL become %c, %n and %0, so each name stays on one line.
    EXPECT_EQ(FolderListFile::format(names), kHead + "\"\xBA\xB8\xB0\xED\xBC\xAD\",\r\n"
                                                     ",\r\n"
                                                     "\"say \"\"hi\"\", 50%%\",\r\n"
                                                     "\"a%c%nb%0c\",\r\n");
}

TEST(FolderListFile, NamesSurviveWritingAndReading) {
    const QString nul(QChar(0));
    const QStringList names{u("보고서"),
                            u("회의록 2025"),
                            u(""),
                            u("똠방각하 ★①₩"),
                            u("\""),
                            u("\"\"quoted\"\""),
                            u("a,b,,c,"),
                            u(","),
                            u("100%"),
                            u("%c%n%0%%"),
                            u("line\r\nbreak\rcr\nlf"),
                            u("tail\r\n"),
                            nul + u("x") + nul,
                            u("  spaced  "),
                            u("@@TABLEDEF START@@"),
                            u("List"),
                            u("=")};
    const FolderListFile::ReadResult read = FolderListFile::parse(FolderListFile::format(names));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    QStringList expected = names;
    // Every other name, markers and control characters included, comes back unchanged.
    expected.replace(3, u("똠방각하 ★①￦")); // the won sign is stored as its full-width form
    EXPECT_EQ(read.names, expected);
}

TEST(FolderListFile, ReadsWhatOtherWritersProduce) {
    // With definitions present, the header column is found through the label in the List field's
    // definition, in any case and position; a row too short for it, or a header lacking it, yields
    // an empty name.
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"LF endings, blank lines and NUL between lines",
         QByteArray(kHead).replace("\r\n", "\n\n") + QByteArray::fromStdString("\"a\",\n\0\n,\n\"b\","s),
         {"a", "", "b"}},
        {"header in other case, unquoted values",
         QByteArray(kHead).replace("\"List\",\r\n", "\"LIST\",\r\n") + "plain,\r\n\"\",\r\n",
         {"plain", ""}},
        {"no definitions: the first line is the header", "\"List\",\r\n\"x\",\r\n", {"x"}},
        {"empty file", "", {}},
        {"more fields; header columns in another order",
         "\"@@TABLEDEF START@@\"\r\n"
         "\"Id=Integer,0,\"\"Id\"\"\"\r\n"
         "\"List=String,30,\"\"Folder\"\"\"\r\n"
         "\"@@TABLEDEF END@@\"\r\n"
         "\"Unused\",\"folder\",\"id\",\r\n"
         "\"u1\",\"\xC6\xED\",\"1\",\r\n"
         "\"u2\"\r\n",
         {u("편"), ""}},
        {"header without the field", "\"Other\",\r\n\"x\",\r\n", {""}},
        {"text after a closing quote is dropped",
         "\"List\",\r\n\"ab\"cd,\r\n\"unterminated\r\n",
         {"ab", "unterminated"}},
        {"unknown escapes stay", "\"List\",\r\n\"%x%\",\r\n", {"%x%"}},
        {"marker-like rows after the header",
         "\"List\",\r\n\"@@TABLEDEF START@@\",\r\n\"n\",\r\n",
         {"@@TABLEDEF START@@", "n"}},
        {"index definitions are skipped",
         "\"@@TABLEDEF START@@\"\r\n\"List=String,30\"\r\n\"@@INDEXDEF START@@\"\r\n\"Idx=whatever\"\r\n"
         "\"@@INDEXDEF END@@\"\r\n\"@@TABLEDEF END@@\"\r\n\"List\",\r\n\"k\",\r\n",
         {"k"}},
        {"broken code page bytes", "\"List\",\r\n\"\xB0\",\r\n\"\x80x\",\r\n", {u("\uFFFD"), u("\uFFFDx")}},
    };
    // Each case must read without error: LF endings, blank and NUL-only lines are skipped, a comma
    // alone is an empty name, text after a closing quote is dropped, an unclosed quote runs to the
    // line end, and undecodable bytes become U+FFFD.
    for (const Case& c : cases) {
        const FolderListFile::ReadResult read = FolderListFile::parse(c.bytes);
        EXPECT_TRUE(read.ok()) << c.what << ": " << read.error.toStdString();
        EXPECT_EQ(read.names, c.names) << c.what;
    }
}

TEST(FolderListFile, ReportsBadDefinitions) {
    struct Case {
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"\"@@TABLEDEF START@@\"\r\n\"List=Strang,30\"\r\n\"@@TABLEDEF END@@\"\r\n\"List\",\r\n\"x\",\r\n",
         "알 수 없는 필드 형식(Strang)이 들어 있습니다. (\"List=Strang,30\")"},
        {"\"@@TABLEDEF START@@\"\r\n\"\xC7\xCA\xB5\xE5=\xC7\xFC\"\r\n",
         "알 수 없는 필드 형식(형)이 들어 있습니다. (\"필드=형\")"},
        {"\"@@TABLEDEF START@@\"\r\nnoequals\r\n", "알 수 없는 필드 형식()이 들어 있습니다. (noequals)"},
        {"\"@@TABLEDEF START@@\"\r\n\"Other=String,10\"\r\n\"@@TABLEDEF END@@\"\r\n\"Other\",\r\n\"x\",\r\n",
         "'List' 필드가 없습니다."},
        {"\"@@TABLEDEF START@@\"\r\n\"@@TABLEDEF END@@\"\r\n", "'List' 필드가 없습니다."},
    };
    // Each bad definition names the unknown type and quotes the offending line as decoded text, or
    // reports the missing List field, and leaves no names.
    for (const Case& c : cases) {
        const FolderListFile::ReadResult read = FolderListFile::parse(c.bytes);
        EXPECT_EQ(read.error, u(c.error));
        EXPECT_TRUE(read.names.isEmpty());
    }
}

TEST(FolderListFile, MutatedInputsGiveNamesOrAnError) {
    FolderListMutator mutator(20250314);
    QElapsedTimer clock;
    clock.start();
    int errors = 0;
    // The seed is fixed, so each run sees the same inputs; a failed read must carry no names, and
    // a good one must reach a fixed point where writing, reading and writing again gives the same
    // bytes.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray input = mutator.next();
        const FolderListFile::ReadResult first = FolderListFile::parse(input);
        if (!first.ok()) {
            ++errors;
            ASSERT_TRUE(first.names.isEmpty()) << i;
            continue;
        }
        const QByteArray written = FolderListFile::format(first.names);
        const FolderListFile::ReadResult again = FolderListFile::parse(written);
        ASSERT_TRUE(again.ok()) << i;
        ASSERT_EQ(FolderListFile::format(again.names), written) << i;
    }
    // Twenty seconds for all cases catches a reader that loops or slows badly on odd input.
    EXPECT_GT(errors, 0); // the mutations do reach the error paths
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(FolderListFile, LargeInputIsReadInLinearTime) {
    QByteArray bytes = kHead;
    for (int i = 0; i < 200000; ++i)
        bytes += "\"\xBA\xB8\xB0\xED\xBC\xAD %% \"\"q\"\"\",\r\n";
    // The run of quotes forms one last value after the 200000 rows, hence 200001 names; the time
    // limit fails a reader whose cost grows faster than the input.
    bytes += QByteArray(1 << 20, '"'); // one enormous quoted value
    QElapsedTimer clock;
    clock.start();
    const FolderListFile::ReadResult read = FolderListFile::parse(bytes);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.names.size(), 200001);
    // Reading undoes the escapes: %% becomes one percent sign and a doubled quote one quote.
    EXPECT_EQ(read.names.first(), u("보고서 % \"q\""));
    EXPECT_LT(clock.elapsed(), 10000);
}

class FolderListFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("FolderList.txt");
};

TEST_F(FolderListFileOnDisk, WriteReplacesTheFileAndReadGivesTheNamesBack) {
    // write returns an empty string on success and an error text otherwise.
    ASSERT_EQ(FolderListFile::write(path, {u("old")}), QString());
    ASSERT_EQ(FolderListFile::write(path, {u("보고서"), u("")}), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kHead + "\"\xBA\xB8\xB0\xED\xBC\xAD\",\r\n,\r\n");
    const FolderListFile::ReadResult read = FolderListFile::read(path);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.names, (QStringList{u("보고서"), u("")}));
    // The second write replaces the first, and no temporary or hidden file is left beside the
    // list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"FolderList.txt"});
}

TEST_F(FolderListFileOnDisk, FailuresAreReportedAsText) {
    const FolderListFile::ReadResult missing = FolderListFile::read(path);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, u("파일을 열 수 없습니다."));

    // Writing into a missing folder fails at creating the temporary file and says the folder is
    // missing.
    const QString error = FolderListFile::write(dir.filePath("no/such/folder/FolderList.txt"), {u("x")});
    EXPECT_EQ(error, u("임시 파일을 만들 수 없습니다 (폴더가 없습니다)"));
}

// Names code page 949 cannot hold make the whole file UTF-8 behind a byte-order mark; a list that
// fits stays in code page 949 byte for byte.
TEST(FolderListFile, NamesOutsideCodePage949AreWrittenAsUtf8WithAByteOrderMark) {
    const QStringList foreign{u("보고서"), u("café"), u("")};
    const QByteArray bytes = FolderListFile::format(foreign);
    // One name outside code page 949 switches the whole file, header included, to UTF-8 after a
    // byte-order mark, with no name replaced by question marks.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + kHead + "\"보고서\",\r\n\"café\",\r\n,\r\n");
    EXPECT_FALSE(bytes.contains('?'));
    const FolderListFile::ReadResult read = FolderListFile::parse(bytes);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.names, foreign);

    EXPECT_EQ(FolderListFile::format({u("보고서")}), kHead + "\"\xBA\xB8\xB0\xED\xBC\xAD\",\r\n");
}

TEST(FolderListFile, ClipNameKeepsWholeCharactersWithinThirtyBytes) {
    struct Case {
        QString name;
        QString clipped;
    } cases[] = {
        {u("가나다라마바사아자차카타파하가"), u("가나다라마바사아자차카타파하가")}, // 15 syllables, 30 bytes
        {u("가나다라마바사아자차카타파하가나"), u("가나다라마바사아자차카타파하가")},
        {u("a가나다라마바사아자차카타파하가"), u("a가나다라마바사아자차카타파하")}, // 31 would split 가
        {QString(40, QChar('x')), QString(30, QChar('x'))},
        {u("café café café café café café"), u("café café café café café ")}, // é: 2 UTF-8 bytes
        {u(""), u("")},
    };
    // Hangul counts two bytes, ASCII one and é two; the cut falls before the first character that
    // would pass 30 bytes, so a plus 15 syllables, 31 bytes, loses its last syllable.
    for (const Case& c : cases)
        EXPECT_EQ(FolderListFile::clipName(c.name), c.clipped) << c.name.toStdString();
}

} // namespace
