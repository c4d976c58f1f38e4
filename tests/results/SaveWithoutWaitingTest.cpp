// No result lost and no copy waiting: a lock held by a third party for the whole test (a lock of the
// test's own, a real `flock` process), every shape of a stranger at the lock file's name, a results
// file far over the read limit, and a read-only file as root.
#include "results/ResultsTable.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/TestSupport.h"
#include "tests/kit/Unprivileged.h"
#include "tests/results/TableLines.h"

namespace fs = std::filesystem;

namespace {

// A save that waited for the lock took 2 s; a save that does not wait takes milliseconds. The bound
// is generous, so a busy machine never fails it; it is no timing goal.
constexpr auto SaveDeadline = std::chrono::seconds(1);

// Saves the table, checks it succeeded within the deadline.
void SaveWithoutWaiting(TResultsTable& table, const char* what) {
    const auto start = std::chrono::steady_clock::now();
    const bool saved = table.SaveResults();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(saved) << what << ": " << table.SaveFailure().FileName << ": " << table.SaveFailure().Reason;
    EXPECT_LT(took, SaveDeadline) << what << " waited for the lock";
}

// Whether a lock on the file is held by someone else right now (asked through a descriptor of our
// own, so our own lock would count as someone else's too).
bool LockIsHeld(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The third party: holds the results file's lock from construction to destruction.
class TThirdParty {
public:
    virtual ~TThirdParty() = default;
    virtual void LetGo() = 0;
};

// A lock the test itself holds, on a descriptor of its own.
class TTestsOwnLock : public TThirdParty {
public:
    explicit TTestsOwnLock(const std::string& lockFile)
        : FFd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        EXPECT_GE(FFd, 0);
        EXPECT_EQ(::flock(FFd, LOCK_EX), 0);
    }
    ~TTestsOwnLock() override { LetGo(); }
    void LetGo() override {
        if (FFd >= 0) ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

// `flock -o <lock file> sleep 600`: the util-linux program, holding the lock as a shell user would.
class TFlockProcess : public TThirdParty {
public:
    explicit TFlockProcess(const std::string& lockFile) {
        FChild = ::fork();
        if (FChild == 0) {
            // A group of its own, so that the sleep goes with it; -o: the sleep does not inherit the
            // lock, which ends with flock itself.
            ::setpgid(0, 0);
            ::execlp("flock", "flock", "-x", "-o", lockFile.c_str(), "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!LockIsHeld(lockFile) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(LockIsHeld(lockFile)) << "flock did not take the lock";
    }
    ~TFlockProcess() override { LetGo(); }
    void LetGo() override {
        if (FChild <= 0) return;
        ::kill(-FChild, SIGKILL);
        ::kill(FChild, SIGKILL);
        int status = 0;
        ::waitpid(FChild, &status, 0);
        FChild = -1;
    }

private:
    pid_t FChild = -1;
};

bool HaveFlockProgram() {
    return std::system("flock --version >/dev/null 2>&1") == 0;
}

struct TThirdPartyCase {
    const char* Name;
    std::function<std::unique_ptr<TThirdParty>(const std::string& lockFile)> Make;
};

const TThirdPartyCase ThirdParties[] = {
    {"the test's own lock", [](const std::string& f) { return std::make_unique<TTestsOwnLock>(f); }},
    {"a flock process", [](const std::string& f) { return std::make_unique<TFlockProcess>(f); }},
};

} // namespace

// Two copies of the game share a file whose lock a third party holds for the whole test (a copy
// stopped inside its save, `flock Scores.tbl.lock sleep 40`): neither waits, at a game's end or at
// exit, and both results are in the file once the lock is free, taken in by the next copy's start
// or by either copy's next save.
TEST(SaveWithoutWaitingTest, TwoCopiesKeepTheirResultsWhileAThirdHoldsTheLock) {
    const TScopedLocale locale("C");
    for (const TThirdPartyCase& party : ThirdParties) {
        SCOPED_TRACE(party.Name);
        if (std::string(party.Name) == "a flock process" && !HaveFlockProgram()) {
            ADD_FAILURE() << "util-linux's flock is missing";
            continue;
        }
        for (const bool nextStart : {true, false}) {
            SCOPED_TRACE(nextStart ? "taken in by the next start" : "taken in by the next save");
            TTempFolder folder;
            const std::string name = folder.File("Scores.tbl");
            WriteBytes(name, CrLf({Line(100, "OLD")}));
            TResultsTable a;
            TResultsTable b;
            a.LoadResults(name);
            b.LoadResults(name);
            std::unique_ptr<TThirdParty> holder = party.Make(SaveLockFileName(name));

            a.EnterResult(Line(120, "ANNA"));
            SaveWithoutWaiting(a, "A's game end");
            b.EnterResult(Line(110, "BORIS"));
            SaveWithoutWaiting(b, "B's game end");
            SaveWithoutWaiting(a, "A's exit");
            SaveWithoutWaiting(b, "B's exit");
            EXPECT_EQ(ReadBytes(name), CrLf({Line(100, "OLD")})) << "the lock's holder is not written over";
            EXPECT_EQ(LinesOf(a), (Lines{Line(120, "ANNA"), Line(100, "OLD")})) << "A shows its result";
            holder->LetGo();

            const Lines both = {Line(120, "ANNA"), Line(110, "BORIS"), Line(100, "OLD")};
            if (nextStart) {
                TResultsTable next;
                next.LoadResults(name);
                EXPECT_EQ(LinesOf(next), both);
            } else {
                b.EnterResult(Line(90, "BORIS"));
                SaveWithoutWaiting(b, "B's next game");
                EXPECT_EQ(LinesOf(b), (Lines{Line(120, "ANNA"), Line(110, "BORIS"), Line(100, "OLD"),
                                             Line(90, "BORIS")}));
                EXPECT_EQ(b.ResultRank(), 3);
            }
            EXPECT_EQ(ReadBytes(name).substr(0, CrLf(both).size()), CrLf(both));
            EXPECT_FALSE(PendingFilesExist(name)) << "a pending file taken in is removed";
        }
    }
}

// Whatever stands at the lock file's name that is not a regular file this user can open (a
// folder, a link to a file elsewhere, a link to nothing, a named pipe, a device through a link, a
// file the user may not open) is neither opened nor followed, and saving goes on: the folder is
// the lock then. The stranger stays as it was.
TEST(SaveWithoutWaitingTest, AStrangerAtTheLockFilesNameNeverStopsSaving) {
    const TScopedLocale locale("C");
    struct TShape {
        const char* Name;
        std::function<void(const TTempFolder&, const std::string& lock)> Make;
        bool Unprivileged = false;
    };
    const TShape shapes[] = {
        {"a folder", [](const TTempFolder&, const std::string& lock) { fs::create_directory(lock); }},
        {"a link to a file elsewhere",
         [](const TTempFolder& f, const std::string& lock) {
             fs::create_directory(f.File("elsewhere"));
             WriteBytes(f.File("elsewhere/target"), "kept");
             fs::create_symlink(f.File("elsewhere/target"), lock);
         }},
        {"a link to nothing",
         [](const TTempFolder& f, const std::string& lock) { fs::create_symlink(f.File("nothing"), lock); }},
        {"a named pipe",
         [](const TTempFolder&, const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }},
        {"the null device through a link",
         [](const TTempFolder&, const std::string& lock) { fs::create_symlink("/dev/null", lock); }},
        {"a file the user may not open",
         [](const TTempFolder&, const std::string& lock) {
             WriteBytes(lock, "");
             ::chmod(lock.c_str(), 0);
         },
         true},
    };
    for (const TShape& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        TTempFolder folder;
        const std::string name = folder.File("Scores.tbl");
        const std::string lock = SaveLockFileName(name);
        shape.Make(folder, lock);
        const TFileSnapshot before = SnapshotOf(lock);
        const auto steps = [&] {
            TResultsTable table;
            table.LoadResults(name);
            table.EnterResult(Line(120, "NEW"));
            SaveWithoutWaiting(table, "the save");
            EXPECT_EQ(ReadBytes(name), CrLf({Line(120, "NEW")}));
            table.Clear();
            SaveWithoutWaiting(table, "the clear");
            EXPECT_EQ(ReadBytes(name), "");
            {
                // Writers that meet the same stranger take turns on the folder.
                const TSaveLock first(name);
                EXPECT_TRUE(first.Acquired());
                EXPECT_TRUE(first.OnFolder());
                const TSaveLock second(name);
                EXPECT_TRUE(second.Busy());
            }
            EXPECT_EQ(SnapshotOf(lock), before) << "the stranger was touched";
        };
        if (shape.Unprivileged) {
            EXPECT_TRUE(AsUnprivilegedUser({folder.Path()}, steps));
        } else {
            steps();
        }
        if (fs::exists(folder.File("elsewhere/target"))) {
            EXPECT_EQ(ReadBytes(folder.File("elsewhere/target")), "kept");
        }
        EXPECT_FALSE(fs::exists(folder.File("nothing"))) << "a link to nothing was followed";
    }
}

// Three good results followed by a 100 MB junk line: the table is the three, and the next result
// is saved beside them (the junk beyond the read limit goes). A file of exactly the limit is read
// whole; one 13 bytes over it, in its whole lines up to the limit.
TEST(SaveWithoutWaitingTest, AFileOverTheReadLimitKeepsItsFirstLines) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const Lines three = {Line(140, "A"), Line(120, "B"), Line(100, "C")};
    {
        std::ofstream out(name, std::ios::binary);
        out << CrLf(three);
        const std::string junk(1 << 20, 'J');
        for (int i = 0; i < 100; ++i) {
            out << junk;
        }
        out << "\r\n";
    }
    TResultsTable table;
    table.LoadResults(name);
    EXPECT_EQ(LinesOf(table), three);
    EXPECT_TRUE(table.SaveResults()); // nothing new: the file stays
    EXPECT_EQ(fs::file_size(name), CrLf(three).size() + 100 * (std::size_t{1} << 20) + 2);
    table.EnterResult(Line(130, "NEW"));
    EXPECT_TRUE(table.SaveResults());
    EXPECT_EQ(ReadBytes(name), CrLf({Line(140, "A"), Line(130, "NEW"), Line(120, "B"), Line(100, "C")}));

    // Exactly the limit, and the limit and 13 bytes: a first line, then one long line.
    const std::string first = Line(150, "FIRST");
    for (const std::size_t size : {MaxResultsFileSize, MaxResultsFileSize + 13}) {
        SCOPED_TRACE(size);
        const std::string second = Line(90, "") + std::string(size - first.size() - 2 - 14 - 2, 'N');
        WriteBytes(name, CrLf({first, second}));
        ASSERT_EQ(fs::file_size(name), size);
        TResultsTable again;
        again.LoadResults(name);
        EXPECT_EQ(LinesOf(again), size == MaxResultsFileSize ? (Lines{first, second}) : Lines{first});
        again.Clear();
        EXPECT_TRUE(again.SaveResults());
        // The clear removes what the table showed; a line never read is no result.
        EXPECT_EQ(ReadBytes(name), "");
    }
}

// A results file without any write permission bit is never replaced, by root neither: the save
// fails, says why, and the file keeps its bytes and its mode.
TEST(SaveWithoutWaitingTest, AReadOnlyFileIsNotReplacedByRootEither) {
    const TScopedLocale locale("C");
    TTempFolder folder;
    const std::string name = folder.File("Scores.tbl");
    const std::string old = CrLf({Line(100, "OLD")});
    WriteBytes(name, old);
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    TResultsTable table;
    table.LoadResults(name);
    table.Clear();
    EXPECT_FALSE(table.SaveResults());
    EXPECT_EQ(table.SaveFailure().FileName, name);
    EXPECT_EQ(table.SaveFailure().Reason, "Permission denied");
    EXPECT_EQ(ReadBytes(name), old);
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    TStringList list;
    list.Add("new");
    EXPECT_FALSE(list.SaveToFile(name));
    EXPECT_EQ(ReadBytes(name), old);
}
