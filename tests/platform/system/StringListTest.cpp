// Tests of TStringList: splitting text into lines, writing it back, and loading and saving files.
#include "platform/system/StringList.h"
#include "tests/kit/ReferenceLines.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Splitting cases cover CR LF, a lone LF, a lone CR, mixtures of them, an embedded NUL and bytes
// above 0x7F.
TEST(StringListTest, SplitsTextAtEveryKindOfLineEnd) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}}, // a final line without an end is a line
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}}, // LF then a lone CR: two ends
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}}, // NUL ends the text
        {std::string("\0a", 2), {}},
        {"\xC8\xC2\xC0\xCD\x98\xFF\r\n", {"\xC8\xC2\xC0\xCD\x98\xFF"}}, // bytes stay bytes
    };
    for (const auto& c : cases) {
        TStringList list;
        // The list already holds a line before SetText, so each expected result also shows that
        // SetText replaces the old lines instead of adding to them; the empty text giving no lines
        // proves "left over" is gone.
        list.Add("left over");
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines) << testing::PrintToString(c.text);
    }
}

// Every string of length 0 to 8 over 'a', CR, LF and NUL is split and compared with
// ReferenceSplit, then written with Text and split again.
TEST(StringListTest, SplitsEveryShortTextLikeTheReferenceAndWritesItBackInCrLf) {
    const char alphabet[] = {'a', '\r', '\n', '\0'};
    for (int length = 0; length <= 8; ++length) {
        // combinations is 4 to the power of length: 65536 strings at length 8 and 87381 over all
        // lengths.
        int combinations = 1;
        for (int k = 0; k < length; ++k) {
            combinations *= 4;
        }
        for (int n = 0; n < combinations; ++n) {
            std::string text;
            // n is read as base-4 digits, lowest first. For length 3 and n = 6 the digits are 2, 1
            // and 0, which gives the text "\n\ra".
            for (int k = 0, rest = n; k < length; ++k, rest /= 4) {
                text.push_back(alphabet[rest % 4]);
            }
            TStringList list;
            list.SetText(text);
            // ASSERT ends the test at the first mismatch, so one fault does not report thousands
            // of failures.
            ASSERT_EQ(list.Lines(), ReferenceSplit(text)) << testing::PrintToString(text);
            // What is written reads back as the same lines.
            TStringList again;
            // The round trip compares with the split lines, not the original text, because a split
            // already drops everything after a NUL.
            again.SetText(list.Text());
            ASSERT_EQ(again.Lines(), list.Lines()) << testing::PrintToString(text);
        }
    }
}

TEST(StringListTest, TextEndsEveryLineWithCrLf) {
    TStringList list;
    // An empty list writes no text at all, not a lone line end.
    EXPECT_EQ(list.Text(), "");
    list.Add("a");
    // An empty line still gets its own CR LF, so three lines give three line ends.
    list.Add("");
    list.Add("\xC8");
    EXPECT_EQ(list.Text(), "a\r\n\r\n\xC8\r\n");
}

TEST(StringListTest, EditsKeepTheOrder) {
    TStringList list;
    list.Add("b");
    list.Insert(0, "a");
    // An insert at index 2 while the list holds "a" and "b" appends. Inserting "c" at 2 afterwards
    // puts it before "d".
    list.Insert(2, "d");
    list.Insert(2, "c");
    EXPECT_EQ(list.Lines(), (Lines{"a", "b", "c", "d"}));
    // The higher index goes first: deleting index 0 first would move "d" to index 2, and Delete(3)
    // would then be out of range.
    list.Delete(3);
    list.Delete(0);
    EXPECT_EQ(list.Lines(), (Lines{"b", "c"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, AFileThatCannotBeReadLeavesTheListAsItWas) {
    TTempFolder folder;
    // There are two unreadable inputs: a name that does not exist and the temporary folder's own
    // path.
    for (const std::string& fileName : {folder.File("missing.txt"), folder.Path().string()}) {
        TStringList list;
        list.Add("kept");
        EXPECT_FALSE(list.LoadFromFile(fileName)) << fileName;
        EXPECT_EQ(list.Lines(), Lines{"kept"});
    }
}

TEST(StringListTest, LoadsAndSavesCp1251BytesUnchanged) {
    TTempFolder folder;
    // The text is two lines, each with 14 characters of digits and date followed by bytes above
    // 0x7F, including 0x98 and 0xFF. Loading and saving must pass them through byte for byte.
    const std::string bytes = "15012005.02.24\xC8\xC2\xC0\xCD\r\n08707512/31/99\xB8\xA8\x98\xFF\r\n";
    WriteBytes(folder.File("in.txt"), bytes);
    TStringList list;
    ASSERT_TRUE(list.LoadFromFile(folder.File("in.txt")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].substr(14), "\xC8\xC2\xC0\xCD");
    ASSERT_TRUE(list.SaveToFile(folder.File("out.txt")));
    EXPECT_EQ(ReadBytes(folder.File("out.txt")), bytes);
}

TEST(StringListTest, SavingReplacesTheFileAndKeepsItsPermissions) {
    TTempFolder folder;
    const std::string fileName = folder.File("list.txt");
    WriteBytes(fileName, "a much longer old content\r\nwith two lines\r\n");
    // The mode is set to something other than a default, so the check below shows that the
    // replacement file takes the old file's mode. The 07777 mask drops the file-type bits.
    ASSERT_EQ(::chmod(fileName.c_str(), 0640), 0);
    TStringList list;
    list.Add("new");
    ASSERT_TRUE(list.SaveToFile(fileName));
    EXPECT_EQ(ReadBytes(fileName), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(fileName.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Only list.txt is left, so the save leaves no temporary file beside it.
    EXPECT_EQ(folder.Entries(), Lines{"list.txt"});
}

// Lowers the largest file this process may write, so that a write fails half-way as on a full
// disk; the signal such a write raises is ignored for the scope.
class TFileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit is kept, so the destructor can raise the soft
    // limit back.
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        FOldHandler = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, FOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    // The limit is restored before the handler, so no write can exceed the limit once the old
    // handler is back.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        ::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    sighandler_t FOldHandler;
};

TEST(StringListTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "000000old line\r\n";
    TStringList list;
    // Each line is 50 characters plus CR LF, so the 20 lines make 1040 bytes, far beyond the
    // 64-byte limit. The 16-byte old file fits under it.
    for (int i = 0; i < 20; ++i) {
        list.Add("150180"
                 "01/02/24"
                 "A LONG ENOUGH NAME TO PASS THE LIMIT");
    }

    { // The disk fills up while the lines are written.
        TTempFolder folder;
        const std::string fileName = folder.File("Scores.tbl");
        WriteBytes(fileName, old);
        {
            const TFileSizeLimit limit(64);
            EXPECT_FALSE(list.SaveToFile(fileName));
        }
        // The old bytes survive the failed write, so the save did not write into the file in
        // place.
        EXPECT_EQ(ReadBytes(fileName), old);
        EXPECT_EQ(folder.Entries(), Lines{"Scores.tbl"});
    }
    { // The name is taken by a folder, so the new file cannot take its place.
        TTempFolder folder;
        std::filesystem::create_directory(folder.File("Scores.tbl"));
        // A file inside the folder shows that a failed save neither removes nor empties a folder
        // standing at the name.
        WriteBytes(folder.File("Scores.tbl/inside"), old);
        EXPECT_FALSE(list.SaveToFile(folder.File("Scores.tbl")));
        EXPECT_EQ(ReadBytes(folder.File("Scores.tbl/inside")), old);
        EXPECT_EQ(folder.Entries(), Lines{"Scores.tbl"});
    }
    { // The folder does not exist.
        TTempFolder folder;
        // When the parent folder is missing, nothing is created, not even that folder.
        EXPECT_FALSE(list.SaveToFile(folder.File("gone/Scores.tbl")));
        EXPECT_TRUE(folder.Entries().empty());
    }
}

} // namespace
