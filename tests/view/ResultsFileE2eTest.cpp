// The results file in every shape a player's folder may hold it, through the real windows: what the
// hall of fame shows at start-up, the file after an exit without a game, and the file after a game.
#include "tests/view/MainWindowFixture.h"

#include "platform/ui/PaintBox.h"
#include "results/ResultLine.h"
#include "tests/kit/Unprivileged.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

bool IsRoot() {
    return ::geteuid() == 0;
}

// A loaded line as a file holds it: the score, 100 seconds, a date, and a name in CP1251 (ИГРОК
// and a number).
std::string Line(int score, int number) {
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%.3d100", score);
    return numbers + std::string("05.02.24\xC8\xC3\xD0\xCE\xCA ") + std::to_string(number);
}

Lines LinesScoring(std::initializer_list<int> scores) {
    Lines lines;
    for (const int score : scores) {
        lines.push_back(Line(score, static_cast<int>(lines.size()) + 1));
    }
    return lines;
}

std::string Joined(const Lines& lines, const std::string& end) {
    std::string text;
    for (const auto& line : lines) {
        text += line + end;
    }
    return text;
}

std::string CrLf(const Lines& lines) {
    return Joined(lines, "\r\n");
}

// Two results in CR LF, the second with a name long enough to make the file `size` bytes.
Lines LinesOfSize(std::size_t size) {
    const std::string first = Line(100, 1);
    const std::string second = Line(50, 2);
    return {first, second + std::string(size - first.size() - second.size() - 4, 'N')};
}

// Five lines no game writes: a name alone, an empty line, a score that is no number, 100000
// characters, and control bytes with CP1251's unassigned 0x98.
const Lines DamagedLines = {"xyz", "", "9a905.02.24BAD", std::string(100000, 'L'),
                            "\x01\x02\x7F\x80\x98\xFF\xC8\xC2\xC0\xCD"};

// Where the program keeps its results for a shape: the name beside it, the file a link there leads
// to, or the user's data folder (when nothing a file can be saved to stands beside it).
enum TKept { kBeside, kLinkTarget, kUserFolder };

struct TFileShape {
    const char* Name;
    // Prepares "Scores.tbl" in the program's folder.
    std::function<void(const TTempFolder& program)> Make;
    // The table at start-up: the hall of fame shows its first eight lines.
    Lines Loaded;
    TKept Kept = kBeside;
    // An exit without a game creates the missing file, empty; otherwise everything stays as it was.
    bool ExitCreates = false;
    // Where the game's result goes in, and whether the save after it writes the table.
    int Rank = 0;
    bool GameWrites = true;
    // A permission case: root reads every file, so the program runs as a user without privileges.
    bool Unprivileged = false;
};

void PrintTo(const TFileShape& shape, std::ostream* os) {
    *os << shape.Name;
}

void WriteTable(const TTempFolder& program, const std::string& bytes) {
    WriteBytes(program.File("Scores.tbl"), bytes);
}

const Lines Twelve = LinesScoring({150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40});
const Lines Two = LinesScoring({130, 110});

const TFileShape FileShapes[] = {
    {"Missing", [](const TTempFolder&) {}, {}, kBeside, true},
    {"Empty", [](const TTempFolder& p) { WriteTable(p, ""); }, {}},
    // The game's 120 goes below the 120 already there, and the table is cut to eight.
    {"TwelveLfLinesTheLastUnended",
     [](const TTempFolder& p) {
         std::string text = Joined(Twelve, "\n");
         text.pop_back();
         WriteTable(p, text);
     },
     Twelve, kBeside, false, 4},
    {"DamagedVeryLongAndBinaryLines", [](const TTempFolder& p) { WriteTable(p, CrLf(DamagedLines)); },
     DamagedLines},
    {"ANulByteInTheMiddle",
     [](const TTempFolder& p) { WriteTable(p, CrLf({Two[0]}) + std::string("\0", 1) + CrLf({Two[1]})); },
     {Two[0]},
     kBeside,
     false,
     1},
    // Readable, but with the result's line it would be a file the next start refuses: never written.
    {"ExactlyOneMiB", [](const TTempFolder& p) { WriteTable(p, CrLf(LinesOfSize(MaxResultsFileSize))); },
     LinesOfSize(MaxResultsFileSize), kBeside, false, 0, false},
    // Read up to the limit in whole lines: both, the second ending at its CR (its LF lies past the
    // limit); with the result's line it would be too large to write.
    {"LargerThanOneMiB",
     [](const TTempFolder& p) { WriteTable(p, CrLf(LinesOfSize(MaxResultsFileSize + 1))); },
     LinesOfSize(MaxResultsFileSize + 1), kBeside, false, 0, false},
    {"AFolder",
     [](const TTempFolder& p) {
         fs::create_directory(p.File("Scores.tbl"));
         WriteBytes(p.File("Scores.tbl/inside"), "kept");
     },
     {},
     kUserFolder},
    {"ANamedPipe",
     [](const TTempFolder& p) { ASSERT_EQ(::mkfifo(p.File("Scores.tbl").c_str(), 0666), 0); },
     {},
     kUserFolder},
    // Making a device needs root; otherwise a link to the null device, which only root could replace.
    {"ADevice",
     [](const TTempFolder& p) {
         if (IsRoot()) {
             ASSERT_EQ(::mknod(p.File("Scores.tbl").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
         } else {
             fs::create_symlink("/dev/null", p.File("Scores.tbl"));
         }
     },
     {},
     kUserFolder},
    {"ALinkToAFileInAnotherFolder",
     [](const TTempFolder& p) {
         fs::create_directory(p.File("elsewhere"));
         WriteBytes(p.File("elsewhere/real.tbl"), CrLf(Two));
         fs::create_symlink("elsewhere/real.tbl", p.File("Scores.tbl"));
     },
     Two, kLinkTarget, false, 1},
    {"ALinkToAFileNotMadeYet",
     [](const TTempFolder& p) {
         fs::create_directory(p.File("elsewhere"));
         fs::create_symlink("elsewhere/real.tbl", p.File("Scores.tbl"));
     },
     {},
     kLinkTarget,
     true},
    // A file the user may write but not read is replaced by the game's result; one the user may not
    // write keeps its bytes, while the game goes on and shows the result.
    {"UnreadableForTheUser",
     [](const TTempFolder& p) {
         WriteTable(p, CrLf(Two));
         ::chmod(p.File("Scores.tbl").c_str(), 0200);
     },
     {},
     kBeside,
     false,
     0,
     true,
     true},
    {"ReadOnlyForTheUser",
     [](const TTempFolder& p) {
         WriteTable(p, CrLf(Two));
         ::chmod(p.File("Scores.tbl").c_str(), 0444);
     },
     Two, kBeside, false, 1, false, true},
    {"NeitherReadableNorWritableForTheUser",
     [](const TTempFolder& p) {
         WriteTable(p, CrLf(Two));
         ::chmod(p.File("Scores.tbl").c_str(), 0);
     },
     {},
     kBeside,
     false,
     0,
     false,
     true},
};

// The second pass's colour of each of the eight rows, and the rows' bands: from the coloured copy's
// top, one pixel above the row's top, to the bottom of its cell.
constexpr TColor RowColors[MaxResults] = {clRed, clGreen, clGreen, clGreen, clBlue, clBlue, clBlue, clBlue};
constexpr int RowTops[MaxResults] = {50, 79, 106, 133, 160, 185, 210, 235};
constexpr int RowHeights[MaxResults] = {24, 22, 22, 22, 20, 20, 20, 20};

class ResultsFileE2eTest : public MainWindowFixture, public ::testing::WithParamInterface<TFileShape> {
protected:
    static constexpr int GameScore = 120;

    void SetUp() override { GetParam().Make(folder); }

    // Runs a test's steps as the shape asks: in this process, or as a user without privileges.
    void AsTheShapesUser(const std::function<void()>& steps) {
        if (GetParam().Unprivileged) {
            EXPECT_TRUE(AsUnprivilegedUser({folder.Path(), home.Path()}, steps));
        } else {
            steps();
        }
    }

    std::string Beside() const { return folder.File("Scores.tbl"); }
    std::string UserFile() const { return dataHome + "/brumziki/Scores.tbl"; }
    // Where this shape's results are read from and written to.
    std::string KeptFile() const {
        switch (GetParam().Kept) {
        case kLinkTarget:
            return folder.File("elsewhere/real.tbl");
        case kUserFolder:
            return UserFile();
        default:
            return Beside();
        }
    }

    // Which of the eight row bands of the open hall of fame show text in their row's colour. The
    // emblem behind the table has none of those colours, so a band with none shows no row.
    std::vector<bool> RowsWithText() const {
        const TPaintBox& pb = *Form2->PB;
        std::vector<bool> rows;
        for (int i = 0; i < MaxResults; ++i) {
            int count = 0;
            for (int y = RowTops[i] - 1; y < RowTops[i] - 1 + RowHeights[i]; ++y) {
                for (int x = 0; x < pb.Width(); ++x) {
                    count += Form2->Surface().Pixels(pb.Left() + x, pb.Top() + y) == RowColors[i] ? 1 : 0;
                }
            }
            rows.push_back(count > 0);
        }
        return rows;
    }
    static std::vector<bool> FirstRows(std::size_t n) {
        std::vector<bool> rows(MaxResults, false);
        std::fill_n(rows.begin(), std::min<std::size_t>(n, MaxResults), true);
        return rows;
    }
    // The row that lies on the lime band, or -1: the band reaches the box's right edge, where no
    // text goes.
    int HighlightedRow() const {
        const TPaintBox& pb = *Form2->PB;
        for (int i = 0; i < MaxResults; ++i) {
            if (Form2->Surface().Pixels(pb.Left() + pb.Width() - 2, pb.Top() + RowTops[i] + 1) == clLime) {
                return i;
            }
        }
        return -1;
    }

    // What the hall of fame shows: which rows hold text, and the highlighted row (-1: none).
    struct THallOfFameView {
        std::vector<bool> Rows;
        int Highlighted = -2;
    };

    // Runs the script so far, which must leave the hall of fame open, reads it and closes it with
    // Escape.
    THallOfFameView ReadAndCloseTheHallOfFame() {
        THallOfFameView view;
        kit.Then([&] {
               ASSERT_EQ(kit.App().ModalForm(), Form2);
               view.Rows = RowsWithText();
               view.Highlighted = HighlightedRow();
           })
            .Key(nullptr, VK_ESCAPE)
            .Run();
        return view;
    }

    // Starts the program with a name, opens the hall of fame from its button and checks the rows it
    // shows before closing it again.
    void StartAndLookAtTheHallOfFame() {
        StartAndName("вася"); // stored as ВАСЯ
        kit.Click(*Form1->OrvCoolBtn3).Advance(10);
        const THallOfFameView view = ReadAndCloseTheHallOfFame();
        EXPECT_EQ(kit.App().ModalForm(), nullptr);
        EXPECT_EQ(view.Rows, FirstRows(GetParam().Loaded.size()));
        EXPECT_EQ(view.Highlighted, -1) << "no result entered yet";
    }

    // Where the results are kept elsewhere, what stands beside the program stays as it was: the
    // link a link, the folder, pipe or device what it was.
    void ExpectBesideAsItWas(const TFileSnapshot& beside) {
        if (GetParam().Kept == kUserFolder) {
            EXPECT_EQ(SnapshotOf(Beside()), beside);
        } else if (GetParam().Kept == kLinkTarget) {
            EXPECT_EQ(fs::symlink_status(Beside()).type(), fs::file_type::symlink);
        }
    }

    // No save leaves its temporary file behind, beside the program or in the user's folder.
    void ExpectNoTemporaryFiles() {
        for (const fs::path& root : {folder.Path(), home.Path()}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
            }
        }
    }

    TTempFolder home;
    std::string dataHome = home.File("data");
    TScopedEnv xdg{"XDG_DATA_HOME", dataHome.c_str()};
    TScopedLocale locale{"C"};
};

TEST_P(ResultsFileE2eTest, AnExitWithoutAGameKeepsOrCreatesTheFile) {
    AsTheShapesUser([&] {
        const TFileSnapshot beside = SnapshotOf(Beside());
        const TFileSnapshot kept = SnapshotOf(KeptFile());
        StartAndLookAtTheHallOfFame();
        kit.Finish();
        if (GetParam().ExitCreates) {
            EXPECT_EQ(SnapshotOf(KeptFile()), (TFileSnapshot{fs::file_type::regular, ""}));
        } else {
            EXPECT_EQ(SnapshotOf(KeptFile()), kept) << "changed by a save with nothing new";
        }
        ExpectBesideAsItWas(beside);
        ExpectNoTemporaryFiles();
    });
}

TEST_P(ResultsFileE2eTest, AGameShowsInTheHallOfFameAndTheFile) {
    AsTheShapesUser([&] {
        const TFileShape& shape = GetParam();
        const TFileSnapshot beside = SnapshotOf(Beside());
        const TFileSnapshot kept = SnapshotOf(KeptFile());
        StartAndLookAtTheHallOfFame();

        // A game that runs out of time with 120 points; the hall of fame opens a second later.
        NewGame();
        kit.Then([] { Form1->Game().SetScore(GameScore); })
            .Advance(180000)
            .Advance(1000)
            .Advance(10); // ends the batch that opened the dialog, so it has been painted
        const THallOfFameView view = ReadAndCloseTheHallOfFame();
        ASSERT_TRUE(Form1->Game().GameOver());
        EXPECT_EQ(Form1->ResultsTable().ResultRank(), shape.Rank);
        EXPECT_EQ(view.Rows, FirstRows(shape.Loaded.size() + 1));
        EXPECT_EQ(view.Highlighted, shape.Rank);

        Lines after = shape.Loaded;
        after.insert(after.begin() + shape.Rank, ComposeResultLine(GameScore, 180, "ВАСЯ"));
        after.resize(std::min<std::size_t>(after.size(), MaxResults));
        const TFileSnapshot expected =
            shape.GameWrites ? TFileSnapshot{fs::file_type::regular, CrLf(after)} : kept;
        // Saved as the game ended, and the same at exit.
        EXPECT_EQ(SnapshotOf(KeptFile()), expected) << "after the game";
        kit.Finish();
        EXPECT_EQ(SnapshotOf(KeptFile()), expected) << "after the exit";
        ExpectBesideAsItWas(beside);
        ExpectNoTemporaryFiles();
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultsFileE2eTest, ::testing::ValuesIn(FileShapes),
                         [](const ::testing::TestParamInfo<TFileShape>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
