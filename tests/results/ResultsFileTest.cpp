// Tests of the results file in every shape it may take, of when saves write it, and of where it
// lives: beside the program, or in the user's data folder when the program's folder is read-only.
#include "results/ResultsTable.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "results/ResultLine.h"
#include "tests/kit/TemporaryNames.h"
#include "tests/kit/TestSupport.h"
#include "tests/kit/Unprivileged.h"
#include "tests/results/TableLines.h"

namespace fs = std::filesystem;

namespace {

bool IsRoot() {
    return ::geteuid() == 0;
}

// Two valid results in CR LF, the second with a name long enough to make the file `size` bytes.
Lines LinesOfSize(std::size_t size) {
    const std::string first = Line(100, "A");
    const std::string second = Line(50, "");
    return {first, second + std::string(size - first.size() - second.size() - 4, 'N')};
}

// Making it a device needs root; otherwise a link to the null device, which only root could replace.
void MakeDevice(const std::string& name) {
    if (IsRoot()) {
        ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    } else {
        fs::create_symlink("/dev/null", name);
    }
}

// Each shape is loaded, saved as the exit saves when nothing happened, then changed by an entered
// result and saved again. A file whose content was not read whole must stay byte for byte through
// the first save; the change must write the table, with every line that was read.
TEST(ResultsFileTest, EveryShapeOfTheFileIsLoadedAndSavedWithoutLosingALineThatWasRead) {
    const TScopedLocale locale("C");
    const Lines two = {Line(100, "A"), Line(90, "B")};
    const std::string damagedText = std::string("xyz\r\n\r\n9a905.02.24BAD\r\n") + std::string(100000, 'L') +
                                    "\r\n" + "\x01\x02\x7F\x80\x98\xFF\xC8\xC2\xC0\xCD\r\n";
    struct TShape {
        const char* what;
        std::function<void(const TTempFolder&)> make;
        Lines loaded;
        // The exit's save without news leaves the name as it was (else it creates the file).
        bool exitKeeps;
        // The save after the change writes the table (else it fails and the name stays as it was).
        bool changeWrites;
        // Where the table is written: the name itself, or the file a link leads to.
        const char* writtenAt = "Scores.tbl";
        bool unprivileged = false;
    };
    const TShape shapes[] = {
        {"missing", [](const TTempFolder&) {}, {}, false, true},
        {"empty", [](const TTempFolder& f) { WriteBytes(f.File("Scores.tbl"), ""); }, {}, true, true},
        {"lines ending in LF, the last one in none",
         [&](const TTempFolder& f) { WriteBytes(f.File("Scores.tbl"), two[0] + "\n" + two[1]); }, two, true,
         true},
        {"damaged, very long and binary lines",
         [&](const TTempFolder& f) { WriteBytes(f.File("Scores.tbl"), damagedText); },
         {"xyz", "", "9a905.02.24BAD", std::string(100000, 'L'), "\x01\x02\x7F\x80\x98\xFF\xC8\xC2\xC0\xCD"},
         true,
         true},
        {"a NUL byte in the middle",
         [&](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), two[0] + "\r\n" + std::string("\0", 1) + two[1] + "\r\n");
         },
         {two[0]},
         true,
         true},
        {"zeros left by a crash",
         [](const TTempFolder& f) { WriteBytes(f.File("Scores.tbl"), std::string(4096, '\0')); },
         {},
         true,
         true},
        // The entered result's line takes 19 bytes: a table the next start could not read is
        // not written, and the file that was read stays whole.
        {"1 MiB less the result's line",
         [](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(LinesOfSize(MaxResultsFileSize - 19)));
         },
         LinesOfSize(MaxResultsFileSize - 19), true, true},
        {"exactly 1 MiB",
         [](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(LinesOfSize(MaxResultsFileSize)));
         },
         LinesOfSize(MaxResultsFileSize), true, false},
        // Read up to the limit in whole lines: both, the second ending at its CR (its LF lies past
        // the limit); with the result's line it would be too large to write.
        {"larger than 1 MiB",
         [](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(LinesOfSize(MaxResultsFileSize + 1)));
         },
         LinesOfSize(MaxResultsFileSize + 1), true, false},
        {"a folder",
         [](const TTempFolder& f) {
             fs::create_directory(f.File("Scores.tbl"));
             WriteBytes(f.File("Scores.tbl/inside"), "kept");
         },
         {},
         true,
         false},
        {"a named pipe",
         [](const TTempFolder& f) { ASSERT_EQ(::mkfifo(f.File("Scores.tbl").c_str(), 0666), 0); },
         {},
         true,
         false},
        {"a device", [](const TTempFolder& f) { MakeDevice(f.File("Scores.tbl")); }, {}, true, false},
        {"a link to a file in another folder",
         [&](const TTempFolder& f) {
             fs::create_directory(f.File("elsewhere"));
             WriteBytes(f.File("elsewhere/real.tbl"), CrLf(two));
             fs::create_symlink("elsewhere/real.tbl", f.File("Scores.tbl"));
         },
         two, true, true, "elsewhere/real.tbl"},
        {"a link to a file not made yet",
         [](const TTempFolder& f) {
             fs::create_directory(f.File("elsewhere"));
             fs::create_symlink("elsewhere/new.tbl", f.File("Scores.tbl"));
         },
         {},
         false,
         true,
         "elsewhere/new.tbl"},
        // Permission cases, run as a user without privileges: a file the user may write but not
        // read is replaced by a change; one the user may not write is never replaced.
        {"unreadable for the user",
         [&](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(two));
             ::chmod(f.File("Scores.tbl").c_str(), 0200);
         },
         {},
         true,
         true,
         "Scores.tbl",
         true},
        {"read-only for the user",
         [&](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(two));
             ::chmod(f.File("Scores.tbl").c_str(), 0444);
         },
         two, true, false, "Scores.tbl", true},
        {"neither readable nor writable for the user",
         [&](const TTempFolder& f) {
             WriteBytes(f.File("Scores.tbl"), CrLf(two));
             ::chmod(f.File("Scores.tbl").c_str(), 0);
         },
         {},
         true,
         false,
         "Scores.tbl",
         true},
    };
    for (const TShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        TTempFolder folder;
        shape.make(folder);
        const auto check = [&] {
            const std::string name = folder.File("Scores.tbl");
            const std::string written = folder.File(shape.writtenAt);
            const TFileSnapshot before = SnapshotOf(name);
            const TFileSnapshot targetBefore = SnapshotOf(written);

            TResultsTable table;
            table.LoadResults(name);
            EXPECT_EQ(LinesOf(table), shape.loaded);

            EXPECT_TRUE(table.SaveResults()); // the exit, nothing new
            if (shape.exitKeeps) {
                EXPECT_EQ(SnapshotOf(name), before);
                EXPECT_EQ(SnapshotOf(written), targetBefore);
            } else {
                EXPECT_EQ(ReadBytes(written), "") << "the exit creates the missing file";
            }

            table.EnterResult(Line(120, "NEW"));
            EXPECT_EQ(table.ResultRank(), 0);
            EXPECT_EQ(table.SaveResults(), shape.changeWrites);
            EXPECT_EQ(fs::symlink_status(name).type(),
                      before.Type == fs::file_type::not_found ? fs::file_type::regular : before.Type);
            if (shape.changeWrites) {
                const Lines after = LinesOf(table);
                EXPECT_EQ(ReadBytes(written), CrLf(after));
                TResultsTable again;
                again.LoadResults(name);
                EXPECT_EQ(LinesOf(again), after) << "the next start reads what was written";
                for (const auto& line : shape.loaded) {
                    EXPECT_NE(std::find(after.begin(), after.end(), line), after.end())
                        << "a line that was read is gone";
                }
            } else {
                EXPECT_EQ(SnapshotOf(name), before);
            }
            // A save leaves nothing of its own behind, in either folder.
            for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
            }
        };
        // Root reads every file: a permission case runs as a user without privileges.
        if (shape.unprivileged) {
            EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, check));
        } else {
            check();
        }
    }
}

TEST(ResultsFileTest, EveryChangeIsSavedAndASaveWithoutNewsWritesNothing) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    Lines eight;
    std::string lfFile;
    for (int i = 0; i < MaxResults; ++i) {
        eight.push_back(Line(100 - i, "P" + std::to_string(i)));
        lfFile += eight.back() + "\n";
    }
    WriteBytes(name, lfFile);
    TResultsTable table;
    table.LoadResults(name);

    table.EnterResult(Line(10, "LOW")); // below all eight: the table stays as it was
    EXPECT_EQ(table.ResultRank(), MaxResults);
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), lfFile);

    table.EnterResult(Line(96, "MID"));
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), CrLf(LinesOf(table)));

    // Another copy of the game saves its table meanwhile: the exit, with nothing new, keeps it.
    const std::string other = CrLf({Line(150, "OTHER")});
    WriteBytes(name, other);
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), other);

    // The clear command is a change too. It takes the lines this table showed: another copy's line,
    // never shown here, stays until a clear of a table that shows it.
    table.Clear();
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), other);
    table.Clear();
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), "");
}

TEST(ResultsFileTest, AFailedSaveIsTriedAgainByTheNextOne) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const std::string old = CrLf({Line(50, "OLD")});
    WriteBytes(name, old);
    TResultsTable table;
    table.LoadResults(name);
    table.EnterResult(Line(60, "NEW"));

    // A folder stands where the save must create its temporary file, for root as for anyone.
    const TScriptedTemporaryNames names({7});
    const std::string blocker = SaveTemporaryFileName(name);
    fs::create_directory(blocker);
    EXPECT_FALSE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), old);

    fs::remove(blocker);
    EXPECT_TRUE(table.SaveResults()); // the exit, nothing newer than the failed save
    EXPECT_EQ(ReadBytes(name), CrLf({Line(60, "NEW"), Line(50, "OLD")}));
}

// Makes a program folder read-only for the scope in a way that holds for root too: a folder stands
// where a save there must create its temporary file (every attempt tries that one name), and the
// folder loses its write permission.
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const TTempFolder& folder)
        : FFolder(folder), FNames({7}), FBlocker(SaveTemporaryFileName(folder.File(ResultsFileName))) {
        fs::create_directory(FBlocker);
        fs::permissions(FFolder.Path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    ~TReadOnlyFolder() { Undo(); }
    void Undo() {
        fs::permissions(FFolder.Path(), fs::perms::owner_write, fs::perm_options::add);
        std::error_code ignored;
        fs::remove(FBlocker, ignored);
    }

private:
    const TTempFolder& FFolder;
    TScriptedTemporaryNames FNames;
    std::string FBlocker;
};

// Makes a folder the current directory for the scope.
class TCurrentDir {
public:
    explicit TCurrentDir(const fs::path& folder) : FOld(fs::current_path()) { fs::current_path(folder); }
    TCurrentDir(const TCurrentDir&) = delete;
    TCurrentDir& operator=(const TCurrentDir&) = delete;
    ~TCurrentDir() { fs::current_path(FOld); }

private:
    fs::path FOld;
};

TEST(ResultsPlaceTest, BesideTheProgramWheneverASaveCanBeMadeThereElseInTheUsersFolder) {
    enum TWhere { wProgram, wUser };
    struct TCase {
        const char* what;
        bool readOnly;
        std::function<void(const TTempFolder& program, const TTempFolder& user)> prepare;
        TWhere load;
        TWhere save;
    };
    const auto shipped = [](const TTempFolder& program, const TTempFolder&) {
        WriteBytes(program.File("Scores.tbl"), "shipped\r\n");
    };
    const auto shippedAndOwn = [](const TTempFolder& program, const TTempFolder& user) {
        WriteBytes(program.File("Scores.tbl"), "shipped\r\n");
        WriteBytes(user.File("Scores.tbl"), "own\r\n");
    };
    const TCase cases[] = {
        {"a writable folder", false, [](const TTempFolder&, const TTempFolder&) {}, wProgram, wProgram},
        {"a writable folder, and a file of the user's", false, shippedAndOwn, wProgram, wProgram},
        {"read-only, nothing anywhere", true, [](const TTempFolder&, const TTempFolder&) {}, wProgram, wUser},
        {"read-only with a shipped table", true, shipped, wProgram, wUser},
        {"read-only with a shipped table and the user's own", true, shippedAndOwn, wUser, wUser},
        {"read-only, the user's file a link to a file not made yet", true,
         [](const TTempFolder& program, const TTempFolder& user) {
             WriteBytes(program.File("Scores.tbl"), "shipped\r\n");
             fs::create_symlink("later.tbl", user.File("Scores.tbl"));
         },
         wProgram, wUser},
        {"a folder named like the file beside the program", false,
         [](const TTempFolder& program, const TTempFolder&) {
             fs::create_directory(program.File("Scores.tbl"));
         },
         wProgram, wUser},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempFolder program;
        TTempFolder user;
        c.prepare(program, user);
        std::optional<TReadOnlyFolder> readOnly;
        if (c.readOnly) readOnly.emplace(program);
        const std::string programFolder = program.Path().string() + "/";
        const std::string userFolder = user.Path().string() + "/";
        const std::string beside = programFolder + "Scores.tbl";
        // The decision and the test ask the same question.
        EXPECT_EQ(TStringList::CanSaveToFile(beside), c.save == wProgram);

        const TResultsPlace place = FindResultsPlace(programFolder, userFolder);
        EXPECT_EQ(place.LoadFile, (c.load == wProgram ? programFolder : userFolder) + "Scores.tbl");
        EXPECT_EQ(place.SaveFile, (c.save == wProgram ? programFolder : userFolder) + "Scores.tbl");
        EXPECT_EQ(place.MakeFolder, c.save == wUser);
    }
    // Without a user folder there is nowhere else to go.
    TTempFolder program;
    const TReadOnlyFolder readOnly(program);
    const TResultsPlace place = FindResultsPlace(program.Path().string() + "/", "");
    EXPECT_EQ(place.SaveFile, program.File("Scores.tbl"));
}

TEST(ResultsPlaceTest, AProgramInstalledInASystemFolderKeepsItsResultsInTheUsersFolder) {
    // Root could write into /usr/bin, but a player's file has no place there.
    for (const char* folder : {"/usr/bin/", "/usr/games/", "/usr/local/bin/"}) {
        const TResultsPlace place = FindResultsPlace(folder, "/home/player/.local/share/brumziki/");
        EXPECT_EQ(place.SaveFile, "/home/player/.local/share/brumziki/Scores.tbl") << folder;
        EXPECT_TRUE(place.MakeFolder) << folder;
    }
    EXPECT_FALSE(IsSystemProgramFolder("/opt/brumziki/bin/"));
    EXPECT_FALSE(IsSystemProgramFolder("/home/player/games/"));
}

TEST(ResultsPlaceTest, AProgramInstalledUnderAnyPrefixKeepsItsResultsInTheUsersFolderEvenWhereItCouldWrite) {
    // The prefix is a writable folder: installed under ~/.local or into a staged DESTDIR, the program
    // knows itself installed by the files the install rules put into share/ beside its folder.
    struct TCase {
        const char* what;
        const char* programFolder;      // under the prefix
        std::vector<std::string> files; // made under the prefix
        bool installed;
    };
    const std::string entry = "share/applications/io.github.brumziki.Brumziki.desktop";
    const std::string metainfo = "share/metainfo/io.github.brumziki.Brumziki.metainfo.xml";
    const TCase cases[] = {
        {"bin/ with the desktop entry and metadata", "bin", {entry, metainfo}, true},
        {"games/ with the desktop entry only", "games", {entry}, true},
        {"bin/ with the metadata only", "bin", {metainfo}, true},
        {"a build folder: nothing installed", "build/app", {}, false},
        {"a folder with another game's files installed beside",
         "bin",
         {"share/applications/other.desktop", "share/metainfo/other.metainfo.xml"},
         false},
        {"the entry two folders up, not in the prefix", "lib/brumziki", {entry}, false},
        {"a folder named like the entry", "bin", {entry + "/"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempFolder prefix;
        fs::create_directories(prefix.Path() / c.programFolder);
        for (const std::string& file : c.files) {
            fs::create_directories((prefix.Path() / file).parent_path());
            if (file.back() != '/') WriteBytes((prefix.Path() / file).string(), "[Desktop Entry]\n");
        }
        TTempFolder user;
        const std::string programFolder = (prefix.Path() / c.programFolder).string() + "/";
        const std::string userFolder = user.Path().string() + "/";
        ASSERT_TRUE(TStringList::CanSaveToFile(programFolder + "Scores.tbl"));

        EXPECT_EQ(IsInstalledProgramFolder(programFolder), c.installed);
        const TResultsPlace place = FindResultsPlace(programFolder, userFolder);
        EXPECT_EQ(place.SaveFile, (c.installed ? userFolder : programFolder) + "Scores.tbl");
        EXPECT_EQ(place.MakeFolder, c.installed);
        // Started there, the program names its folder as the current directory.
        const TCurrentDir current(prefix.Path() / c.programFolder);
        EXPECT_EQ(FindResultsPlace("", userFolder).SaveFile,
                  c.installed ? userFolder + "Scores.tbl" : "Scores.tbl");
    }
}

TEST(ResultsPlaceTest, TheUsersResultsFolderIsInTheXdgDataHome) {
    {
        const TScopedEnv dataHome("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(UserResultsFolder(), "/data/home/brumziki/");
    }
    const TScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    const TScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(UserResultsFolder(), "/home/player/.local/share/brumziki/");
}

// A whole run as the main window makes it: start-up in the program's folder, a result, the exit.
TEST(ResultsPlaceTest, AReadOnlyProgramFolderKeepsTheResultsInTheUsersFolderDecidedOnceAtStartUp) {
    const TScopedLocale locale("C");
    TTempFolder program;
    TTempFolder home;
    const Lines shipped = {Line(100, "A"), Line(90, "B")};
    WriteBytes(program.File("Scores.tbl"), CrLf(shipped));
    const std::string dataHome = home.File("data");
    const TScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    const std::string own = dataHome + "/brumziki/Scores.tbl";
    TReadOnlyFolder readOnly(program);
    const TCurrentDir inProgramFolder(program.Path());

    TResultsTable first;
    first.LoadResults();
    EXPECT_EQ(LinesOf(first), shipped) << "the shipped table is the user's first";
    EXPECT_EQ(first.SaveFile(), own);
    EXPECT_FALSE(fs::exists(dataHome)) << "nothing is made before the first save";
    first.EnterResult(Line(95, "NEW"));
    ASSERT_TRUE(first.SaveResults());
    EXPECT_EQ(ReadBytes(own), CrLf({Line(100, "A"), Line(95, "NEW"), Line(90, "B")}));
    EXPECT_EQ(fs::status(dataHome + "/brumziki").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(program.File("Scores.tbl")), CrLf(shipped));

    TResultsTable second;
    second.LoadResults();
    EXPECT_EQ(LinesOf(second), LinesOf(first)) << "the next run reads the user's own table";

    // The place was decided at start-up: a folder that becomes writable meanwhile changes nothing.
    readOnly.Undo();
    second.EnterResult(Line(150, "BEST"));
    ASSERT_TRUE(second.SaveResults());
    EXPECT_EQ(ReadBytes(own), CrLf(LinesOf(second)));
    EXPECT_EQ(ReadBytes(program.File("Scores.tbl")), CrLf(shipped));
}

TEST(ResultsPlaceTest, AWritableProgramFolderKeepsTheResultsBesideTheProgram) {
    const TScopedLocale locale("C");
    TTempFolder program;
    TTempFolder home;
    const std::string dataHome = home.File("data");
    const TScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    const TCurrentDir inProgramFolder(program.Path());

    TResultsTable table;
    table.LoadResults();
    EXPECT_EQ(table.SaveFile(), (fs::canonical(program.Path()) / "Scores.tbl").string());
    table.EnterResult(Line(87, "A"));
    ASSERT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(program.File("Scores.tbl")), CrLf({Line(87, "A")}));
    EXPECT_FALSE(fs::exists(dataHome));
}

// The real thing: the program's folder on a read-only mount, which root cannot write either. Run
// in a child process with a private mount table; skipped where the system allows no such mount.
TEST(ResultsPlaceTest, AReadOnlyMountIsReadOnlyForRootToo) {
    const TScopedLocale locale("C");
    TTempFolder program;
    TTempFolder home;
    const Lines shipped = {Line(100, "A")};
    WriteBytes(program.File("Scores.tbl"), CrLf(shipped));
    const std::string dataHome = home.File("data");
    const std::string folder = program.Path().string();

    enum TChildExit { ceDone, ceNoMount = 77, ceWritable = 1, ceWrongPlace, ceWrongTable, ceNotSaved };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::_exit(ceNoMount);
        }
        if (TStringList::CanSaveToFile(folder + "/Scores.tbl")) ::_exit(ceWritable);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (::chdir(folder.c_str()) != 0) ::_exit(ceNoMount);
        TResultsTable table;
        table.LoadResults();
        if (table.SaveFile() != dataHome + "/brumziki/Scores.tbl") ::_exit(ceWrongPlace);
        if (LinesOf(table) != shipped) ::_exit(ceWrongTable);
        table.EnterResult(Line(120, "ROOT"));
        ::_exit(table.SaveResults() ? ceDone : ceNotSaved);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == ceNoMount) GTEST_SKIP() << "no private read-only mount here";
    ASSERT_EQ(WEXITSTATUS(status), ceDone) << "1 writable, 2 wrong place, 3 wrong table, 4 not saved";
    EXPECT_EQ(ReadBytes(dataHome + "/brumziki/Scores.tbl"), CrLf({Line(120, "ROOT"), Line(100, "A")}));
    EXPECT_EQ(ReadBytes(program.File("Scores.tbl")), CrLf(shipped));
}

} // namespace
