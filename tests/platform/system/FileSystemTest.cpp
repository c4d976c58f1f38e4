// Tests of the file helpers: what stands at a name, links, reading without blocking, saving in
// place of every kind of thing, the "can be saved" check, folders and the user's data folder.
#include "platform/system/StringList.h"
#include "platform/system/SysUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/TestSupport.h"
#include "tests/kit/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

bool IsRoot() {
    return ::geteuid() == 0;
}

// A character device in the folder: a real one (the null device) where we may make device files,
// else a link to /dev/null, which only root could replace.
void MakeDevice(const std::string& name) {
    if (IsRoot()) {
        ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    } else {
        fs::create_symlink("/dev/null", name);
    }
}

void MakePipe(const std::string& name) {
    ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
}

// Runs `read` and fails, instead of hanging, when it blocks; a reader stuck in opening the pipe is
// let go by opening its other end.
template <class T> std::optional<T> WithinASecond(const std::string& pipe, std::function<T()> read) {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(1)) == std::future_status::ready) return result.get();
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    result.wait();
    if (writer >= 0) ::close(writer);
    return std::nullopt;
}

TEST(FileSystemTest, KindsOfWhatStandsAtAName) {
    TTempFolder folder;
    WriteBytes(folder.File("file"), "x");
    fs::create_directory(folder.File("folder"));
    MakePipe(folder.File("pipe"));
    fs::create_symlink("file", folder.File("link"));
    fs::create_symlink("nothing", folder.File("dangling"));
    fs::create_symlink("loop", folder.File("loop"));
    const struct {
        const char* name;
        TFileKind kind;
    } cases[] = {
        {"file", fkFile},    {"folder", fkFolder},       {"pipe", fkSpecial},
        {"link", fkFile},    {"dangling", fkNone},       {"missing", fkNone},
        {"loop", fkUnknown}, {"file/inside", fkUnknown}, {"missing/x", fkNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileKind(folder.File(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(FileKind("/dev/null"), fkSpecial);
}

TEST(FileSystemTest, LinksAreFollowedFromTheFolderEachStandsIn) {
    TTempFolder folder;
    fs::create_directories(folder.File("a/b"));
    WriteBytes(folder.File("a/b/target"), "x");
    fs::create_symlink("b/target", folder.File("a/relative"));         // relative to a/
    fs::create_symlink(folder.File("a/relative"), folder.File("abs")); // absolute, to another link
    fs::create_symlink("gone/file", folder.File("a/dangling"));
    fs::create_symlink("second", folder.File("first"));
    fs::create_symlink("first", folder.File("second"));
    const std::string base = folder.Path().string() + "/";
    const struct {
        std::string name;
        std::string resolved;
    } cases[] = {
        {base + "a/b/target", base + "a/b/target"}, {base + "a/relative", base + "a/b/target"},
        {base + "abs", base + "a/b/target"},        {base + "a/dangling", base + "a/gone/file"},
        {base + "missing", base + "missing"},       {base + "first", ""}, // a loop
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveFileLinks(c.name), c.resolved) << c.name;
    }
}

TEST(FileSystemTest, ReadsRegularFilesWholeUpToTheLimitAndNothingElse) {
    TTempFolder folder;
    WriteBytes(folder.File("ten"), "0123456789");
    fs::create_directory(folder.File("folder"));
    MakePipe(folder.File("pipe"));
    MakeDevice(folder.File("device"));
    fs::create_symlink("ten", folder.File("link"));
    const struct {
        const char* name;
        std::size_t limit;
        TFileRead read;
    } cases[] = {
        {"ten", 10, frRead},        {"ten", 9, frFailed},     {"link", 10, frRead},
        {"missing", 10, frMissing}, {"folder", 10, frFailed}, {"pipe", 10, frFailed},
        {"device", 10, frFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "left over";
        const std::string name = folder.File(c.name);
        const auto read = WithinASecond<TFileRead>(folder.File("pipe"),
                                                   [&] { return ReadFileBytes(name, c.limit, bytes); });
        ASSERT_TRUE(read.has_value()) << "the read blocked";
        EXPECT_EQ(*read, c.read);
        EXPECT_EQ(bytes, c.read == frRead ? "0123456789" : "");
    }
    // The string list's loading never blocks either.
    TStringList list;
    const auto loaded =
        WithinASecond<bool>(folder.File("pipe"), [&] { return list.LoadFromFile(folder.File("pipe")); });
    ASSERT_TRUE(loaded.has_value()) << "loading a pipe blocked";
    EXPECT_FALSE(*loaded);
}

TEST(FileSystemTest, AFileWithoutReadPermissionIsAFailedRead) {
    TTempFolder folder;
    WriteBytes(folder.File("closed"), "x");
    ::chmod(folder.File("closed").c_str(), 0);
    EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, [&] {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(folder.File("closed"), 10, bytes), frFailed);
        EXPECT_EQ(bytes, "");
    }));
}

// What a save finds at the name, what the check says, and what the name holds afterwards.
TEST(FileSystemTest, TheCheckAndTheSaveAgreeForEveryKindOfName) {
    struct TCase {
        const char* what;
        std::function<void(const TTempFolder&)> prepare;
        bool saves;
        // Where the saved text must be found afterwards.
        const char* savedAt = "Scores.tbl";
        const char* name = "Scores.tbl";
    };
    const TCase cases[] = {
        {"nothing yet", [](const TTempFolder&) {}, true},
        {"a file", [](const TTempFolder& f) { WriteBytes(f.File("Scores.tbl"), "old\r\n"); }, true},
        {"a link to a file in another folder",
         [](const TTempFolder& f) {
             fs::create_directory(f.File("elsewhere"));
             WriteBytes(f.File("elsewhere/real.tbl"), "old\r\n");
             fs::create_symlink("elsewhere/real.tbl", f.File("Scores.tbl"));
         },
         true, "elsewhere/real.tbl"},
        {"a link to nothing yet",
         [](const TTempFolder& f) {
             fs::create_directory(f.File("elsewhere"));
             fs::create_symlink("elsewhere/new.tbl", f.File("Scores.tbl"));
         },
         true, "elsewhere/new.tbl"},
        {"a leftover temporary file of this process id",
         [](const TTempFolder& f) { WriteBytes(SaveTemporaryFileName(f.File("Scores.tbl")), "stale"); },
         true},
        {"a folder", [](const TTempFolder& f) { fs::create_directory(f.File("Scores.tbl")); }, false},
        {"a pipe", [](const TTempFolder& f) { MakePipe(f.File("Scores.tbl")); }, false},
        {"a device", [](const TTempFolder& f) { MakeDevice(f.File("Scores.tbl")); }, false},
        {"a link loop", [](const TTempFolder& f) { fs::create_symlink("Scores.tbl", f.File("Scores.tbl")); },
         false},
        {"a folder where the temporary file goes",
         [](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), "old\r\n");
             fs::create_directory(SaveTemporaryFileName(f.File("Scores.tbl")));
         },
         false},
        {"a file in place of the folder", [](const TTempFolder& f) { WriteBytes(f.File("notafolder"), "x"); },
         false, nullptr, "notafolder/Scores.tbl"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempFolder folder;
        c.prepare(folder);
        const std::string name = folder.File(c.name);
        const auto kindBefore = fs::symlink_status(name).type();
        const auto entriesBefore = folder.Entries();

        EXPECT_EQ(TStringList::CanSaveToFile(name), c.saves);
        for (const auto& entry : folder.Entries()) {
            EXPECT_NE(std::find(entriesBefore.begin(), entriesBefore.end(), entry), entriesBefore.end())
                << "the check left " << entry << " behind";
        }

        TStringList list;
        list.Add("new");
        EXPECT_EQ(list.SaveToFile(name), c.saves);
        EXPECT_EQ(fs::symlink_status(name).type() == fs::file_type::symlink,
                  kindBefore == fs::file_type::symlink)
            << "a link stays a link, and nothing else becomes one";
        if (c.saves) {
            EXPECT_EQ(ReadBytes(folder.File(c.savedAt)), "new\r\n");
            EXPECT_FALSE(fs::exists(fs::symlink_status(SaveTemporaryFileName(name))));
        } else {
            EXPECT_EQ(fs::symlink_status(name).type(), kindBefore);
            if (kindBefore == fs::file_type::regular) {
                EXPECT_EQ(ReadBytes(name), "old\r\n");
            }
        }
    }
}

TEST(FileSystemTest, AReadOnlyFolderCannotBeSavedInUnlessTheUserIsRoot) {
    TTempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    const std::string name = folder.File("Scores.tbl");
    TStringList list;
    list.Add("new");
    // The check is a real attempt: it agrees with the save, for root too.
    const bool canSave = TStringList::CanSaveToFile(name);
    EXPECT_EQ(canSave, IsRoot());
    EXPECT_EQ(list.SaveToFile(name), canSave);
    ::chmod(folder.Path().c_str(), 0755);
}

TEST(FileSystemTest, ASavedFileKeepsItsPermissionsButStaysReadableByItsOwner) {
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    TStringList list;
    list.Add("new");
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0640, 0640}, {0444, 0444}, {0000, 0400}, {0200, 0600}};
    for (const auto& c : cases) {
        WriteBytes(name, "old\r\n");
        ASSERT_EQ(::chmod(name.c_str(), c.before), 0);
        ASSERT_TRUE(list.SaveToFile(name));
        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after) << std::oct << c.before;
        EXPECT_TRUE(list.LoadFromFile(name));
    }
}

TEST(FileSystemTest, FoldersAreMadeWithEveryMissingFolderAbove) {
    TTempFolder folder;
    const std::string deep = folder.File("a/b/c/");
    EXPECT_TRUE(ForceDirectories(deep, 0700));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(fs::status(folder.File("a")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(ForceDirectories(deep, 0700)) << "an existing folder is fine";
    WriteBytes(folder.File("file"), "x");
    EXPECT_FALSE(ForceDirectories(folder.File("file/sub"), 0700));
    EXPECT_FALSE(ForceDirectories(folder.File("file"), 0700));
}

TEST(FileSystemTest, TheUsersDataFolderFollowsTheXdgRules) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string accountHome = account->pw_dir;
    const struct {
        const char* dataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/home", "/home/player", "/data/home"},
        {nullptr, "/home/player", "/home/player/.local/share"},
        {"", "/home/player/", "/home/player/.local/share"},
        {"relative/data", "/home/player", "/home/player/.local/share"}, // a relative value is ignored
        {nullptr, nullptr, accountHome + (accountHome == "/" ? "" : "/") + ".local/share"},
        {nullptr, "", accountHome + (accountHome == "/" ? "" : "/") + ".local/share"},
    };
    for (const auto& c : cases) {
        const TScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        const TScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataHome(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

} // namespace
