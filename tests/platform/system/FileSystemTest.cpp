// Tests of the file helpers: what stands at a name, links, reading without blocking, saving in
// place of every kind of thing, the "can be saved" check, folders and the user's data folder.
#include "platform/system/SaveFile.h"
#include "platform/system/StringList.h"
#include "platform/system/SysUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/TemporaryNames.h"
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
        {"a folder", [](const TTempFolder& f) { fs::create_directory(f.File("Scores.tbl")); }, false},
        {"a pipe", [](const TTempFolder& f) { MakePipe(f.File("Scores.tbl")); }, false},
        {"a device", [](const TTempFolder& f) { MakeDevice(f.File("Scores.tbl")); }, false},
        {"a link loop", [](const TTempFolder& f) { fs::create_symlink("Scores.tbl", f.File("Scores.tbl")); },
         false},
        {"a folder at every name the temporary file may take",
         [](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), "old\r\n");
             fs::create_directory(SaveTemporaryFileName(f.File("Scores.tbl")));
         },
         false},
        {"a file in place of the folder", [](const TTempFolder& f) { WriteBytes(f.File("notafolder"), "x"); },
         false, nullptr, "notafolder/Scores.tbl"},
    };
    // Every attempt at a temporary file tries the same name, so one folder there blocks them all.
    const TScriptedTemporaryNames names({7});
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
            EXPECT_FALSE(fs::exists(fs::symlink_status(names.Name(name, 0))));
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
    const std::string name = folder.File("Scores.tbl");
    const auto checkAndSave = [&](bool expected) {
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
        TStringList list;
        list.Add("new");
        // The check is a real attempt: it agrees with the save, for root too.
        const bool canSave = TStringList::CanSaveToFile(name);
        EXPECT_EQ(canSave, expected);
        EXPECT_EQ(list.SaveToFile(name), canSave);
        ::chmod(folder.Path().c_str(), 0755);
    };
    checkAndSave(IsRoot());
    EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, [&] { checkAndSave(false); }));
}

// A file without write permission for its user is kept as it is, although the folder would let a
// rename replace it: as an unprivileged user, since root may write every file.
TEST(FileSystemTest, ASavedFileKeepsItsPermissionsButStaysReadableByItsOwner) {
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const struct {
        mode_t before;
        bool saves;
        mode_t after;
    } cases[] = {{0640, true, 0640}, {0200, true, 0600}, {0444, false, 0444}, {0000, false, 0000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before);
        WriteBytes(name, "old\r\n");
        ASSERT_EQ(::chmod(name.c_str(), c.before), 0);
        EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, [&] {
            TStringList list;
            list.Add("new");
            EXPECT_EQ(list.SaveToFile(name), c.saves);
            struct stat info {};
            ASSERT_EQ(::stat(name.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.after);
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Scores.tbl"}) << "a temporary file is left";
        }));
        EXPECT_EQ(SnapshotOf(name).Bytes, c.saves ? "new\r\n" : "old\r\n");
        fs::remove(name);
    }
}

// Another writer's file at a name the save tries (a save of another copy of the program, whatever
// its process id): the save takes another name, leaves that file alone, and its bytes never reach
// the target, even where that writer goes on writing after the save.
TEST(FileSystemTest, ASaveLeavesEveryFileItDidNotCreateAlone) {
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    WriteBytes(name, "old\r\n");
    const TScriptedTemporaryNames names({1, 1, 2});
    const std::string taken = names.Name(name, 0);
    const int other = ::open(taken.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, "OTHER\r\n", 7), 7);

    TStringList list;
    list.Add("new");
    ASSERT_TRUE(list.SaveToFile(name));
    ASSERT_EQ(::write(other, "MORE\r\n", 6), 6);
    ::close(other);
    EXPECT_EQ(ReadBytes(name), "new\r\n");
    EXPECT_EQ(ReadBytes(taken), "OTHER\r\nMORE\r\n");
    std::vector<std::string> entries = folder.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Scores.tbl", fs::path(taken).filename().string()}));

    // Every name it may try taken: the save fails and touches nothing.
    const TScriptedTemporaryNames always({1});
    EXPECT_FALSE(list.SaveToFile(name));
    EXPECT_EQ(ReadBytes(name), "new\r\n");
    EXPECT_EQ(ReadBytes(taken), "OTHER\r\nMORE\r\n");
}

// What a crashed save left is removed by a later save once it is an hour old, and only when it is
// this user's regular file of the temporary name pattern.
TEST(FileSystemTest, ASaveRemovesOnlyStaleTemporaryFilesOfItsOwnKind) {
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const auto age = [](const std::string& file, int seconds) {
        const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    const int old = LeftoverTemporaryFileAgeSeconds + 60;
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        int age;
        bool removed;
    } cases[] = {
        {"Scores.tbl.tmpA1b2C3", [](const std::string& f) { WriteBytes(f, "crashed"); }, old, true},
        {"Scores.tbl.tmpD4e5F6", [](const std::string& f) { WriteBytes(f, "being written"); }, 60, false},
        {"Scores.tbl.tmp1234", [](const std::string& f) { WriteBytes(f, "not our pattern"); }, old, false},
        {"Scores.tbl.tmpA1b2C3D", [](const std::string& f) { WriteBytes(f, "not our pattern"); }, old, false},
        {"Scores.tbl.tmpA1b-C3", [](const std::string& f) { WriteBytes(f, "not our pattern"); }, old, false},
        {"Other.tbl.tmpA1b2C3", [](const std::string& f) { WriteBytes(f, "another file's"); }, old, false},
        {"Scores.tbl.tmpFOLDER", [](const std::string& f) { fs::create_directory(f); }, old, false},
        {"Scores.tbl.tmpLINK00", [](const std::string& f) { fs::create_symlink("Scores.tbl", f); }, old,
         false},
    };
    for (const auto& c : cases) {
        c.make(folder.File(c.name));
        age(folder.File(c.name), c.age);
    }
    if (IsRoot()) { // only root can make a file another user's
        WriteBytes(folder.File("Scores.tbl.tmpNOBODY"), "another user's");
        ASSERT_EQ(::chown(folder.File("Scores.tbl.tmpNOBODY").c_str(), 65534, 65534), 0);
        age(folder.File("Scores.tbl.tmpNOBODY"), old);
    }
    TStringList list;
    list.Add("new");
    ASSERT_TRUE(list.SaveToFile(name));
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(folder.File(c.name))), !c.removed) << c.name;
    }
    if (IsRoot()) {
        EXPECT_TRUE(fs::exists(folder.File("Scores.tbl.tmpNOBODY")));
    }
}

// A child process that tries the lock of a file once; its exit status says whether it got it.
pid_t TakeLockInAnotherProcess(const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Without the parent's descriptors: one of them holds the parent's lock, which would then
        // outlive the parent's letting go.
        ::close_range(3, ~0U, 0);
        const TSaveLock lock(name);
        ::_exit(lock.Acquired() ? 0 : 1);
    }
    return child;
}

bool GotTheLock(pid_t child) {
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// One writer at a time holds the lock of a file, in one process as in two; nobody waits for it: a
// writer that finds it held is told so at once; once the holder lets go, it is free; the lock file
// stays beside the file a link leads to.
TEST(FileSystemTest, TheLockOfAFileIsHeldByOneWriterAtATime) {
    TTempFolder folder;
    fs::create_directory(folder.File("elsewhere"));
    fs::create_symlink("elsewhere/real.tbl", folder.File("Scores.tbl"));
    const std::string name = folder.File("Scores.tbl");
    EXPECT_EQ(SaveLockFileName(name), folder.File("elsewhere/real.tbl.lock"));
    {
        const TSaveLock first(name);
        ASSERT_TRUE(first.Acquired());
        EXPECT_FALSE(first.OnFolder());
        EXPECT_TRUE(fs::is_regular_file(folder.File("elsewhere/real.tbl.lock")));
        const TSaveLock second(folder.File("elsewhere/real.tbl"));
        EXPECT_TRUE(second.Busy()) << "the same file, named without the link";
        EXPECT_FALSE(GotTheLock(TakeLockInAnotherProcess(name)));
    }
    EXPECT_TRUE(GotTheLock(TakeLockInAnotherProcess(name))) << "a lock let go is free";
    const TSaveLock again(name);
    EXPECT_TRUE(again.Acquired());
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

// Pending files: each write is a new file of this copy beside the file the name stands for, never
// written again; they are listed oldest first, and what is no pending file (a link, a pending file's
// own temporary file) is neither listed nor removed.
TEST(FileSystemTest, PendingFilesAreWrittenOnceListedOldestFirstAndRemoved) {
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    EXPECT_EQ(SavePendingFilePrefix(name), name + ".pending-");
    EXPECT_FALSE(PendingFilesExist(name));
    const std::string first = WritePendingFile(name, "first");
    const std::string second = WritePendingFile(name, "second");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(SavePendingFilePrefix(name), 0), 0u);
    // The first is made the newer: the order is the files' age, not their names.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(first, now);
    fs::last_write_time(second, now - std::chrono::hours(1));
    fs::create_symlink(folder.File("elsewhere"), SavePendingFilePrefix(name) + "link");
    WriteBytes(SavePendingFilePrefix(name) + "x-1.tmpABCDEF", "half-written");
    const std::vector<TPendingFile> pending = ReadPendingFiles(name, 1024);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].Name, second);
    EXPECT_EQ(pending[0].Bytes, "second");
    EXPECT_EQ(pending[1].Name, first);
    EXPECT_EQ(pending[1].Bytes, "first");
    RemovePendingFile(first);
    RemovePendingFile(second);
    EXPECT_FALSE(PendingFilesExist(name));
    EXPECT_TRUE(fs::is_symlink(SavePendingFilePrefix(name) + "link"));
    TSaveFailure failure;
    EXPECT_TRUE(WritePendingFile(folder.File("gone/Scores.tbl"), "x", &failure).empty());
    EXPECT_EQ(failure.Reason, "No such file or directory");
}
