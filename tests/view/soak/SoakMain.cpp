// The play soak: plays N whole games through the real windows on the headless backend, checking the
// game's invariants after every event, and reports what it played and how memory grew.
//
//   brum_soak <games>
//
// After every double-click and every settling tick: no piece lies outside the live board, and the
// points equal the pieces removed. After every game: it ended exactly once, and the results file
// holds exactly the table. The deals are reproducible (game n is dealt from seed n); every third game
// is dealt from two kinds only, so boards get cleared too; one game in ten is left to run out of
// time; every fiftieth game the hall of fame is cleared. Exits 1 at the first broken invariant,
// naming it.
#include "tests/kit/TestSupport.h"
#include "tests/view/GamePlayer.h"

#include "game/SeededRandom.h"
#include "results/Unit2.h"
#include "results/Unit4.h"
#include "tests/kit/UiKit.h"
#include "view/Unit1.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Game n's deal: seeded by n, from all five kinds or from the first `kinds` only.
class TSoakDeal : public TRandomSource {
public:
    TSoakDeal(std::uint64_t seed, std::int32_t kinds) : FSeed(seed), FKinds(kinds) {}
    void Reseed(std::uint64_t) override { FInner.Reseed(FSeed); }
    std::int32_t Draw(std::int32_t range) override { return FInner.Draw(std::min(FKinds, range)); }

private:
    TSeededRandom FInner;
    std::uint64_t FSeed;
    std::int32_t FKinds;
};

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

[[noreturn]] void Broken(int game, const std::string& what) {
    std::fprintf(stderr, "soak: game %d: %s\n", game, what.c_str());
    std::exit(1);
}

// The invariants that hold after every event.
void CheckBoard(int game) {
    const TBoard& board = Form1->Game().Board();
    int pieces = 0;
    for (int c = 1; c <= TBoard::StorageCols; ++c) {
        for (int r = 1; r <= TBoard::StorageRows; ++r) {
            const bool live = c <= board.ColCount() && r <= board.RowCount();
            if (!live && board.StoredKind(c, r) != 0) {
                Broken(game,
                       "a piece outside the live board at " + std::to_string(c) + ", " + std::to_string(r));
            }
            pieces += live && board.KindAt(c, r) != 0 ? 1 : 0;
        }
    }
    if (Form1->Game().Score() + pieces != TGameController::FullScore) {
        Broken(game, "score " + std::to_string(Form1->Game().Score()) + " with " + std::to_string(pieces) +
                         " pieces left");
    }
}

std::string TableBytes() {
    std::string bytes;
    const TResultsTable& table = Form1->ResultsTable();
    for (int i = 0; i < table.Count(); ++i) {
        bytes += table[i] + "\r\n";
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    if (games <= 0) {
        std::fprintf(stderr, "usage: brum_soak <games>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    TTempFolder folder;
    const std::string here = folder.Path().string() + "/";
    TForm1::ProgramFolder = [here] { return here; };
    std::map<std::string, int> endings;
    long peakAt100 = 0;
    {
        TUiKit kit;
        kit.App().CreateForm(Form1);
        kit.App().CreateForm(Form2);
        kit.App().CreateForm(Form4);
        kit.Then([] { Form1->Show(); }).Type(nullptr, "соак").Key(nullptr, VK_RETURN).Run();
        TGamePlayer player(kit, *Form1);
        int game = 0;
        player.AfterEachStep = [&game] { CheckBoard(game); };
        for (game = 1; game <= games; ++game) {
            const int endedBefore = Form1->GamesEnded();
            Form1->Game().Board().SetRandom(std::make_unique<TSoakDeal>(game, game % 3 == 0 ? 2 : 5));
            kit.Click(*Form1->OrvCoolBtn1).Run();
            CheckBoard(game);
            if (game % 10 == 0) {
                player.PlayMove();
                player.PlayMove();
                kit.Advance(std::chrono::seconds(180)).Run();
            } else {
                player.PlayToEnd();
            }
            if (!Form1->Game().GameOver() || Form1->GamesEnded() != endedBefore + 1) {
                Broken(game,
                       "the game ended " + std::to_string(Form1->GamesEnded() - endedBefore) + " times");
            }
            ++endings[Form1->BannerMessage()];
            // The hall of fame opens a second later when the result made the table.
            kit.Advance(1000);
            if (Form1->ResultsTable().ResultRank() < MaxResults) {
                kit.Key(nullptr, VK_ESCAPE);
            }
            kit.Advance(5000).Run();
            if (Form1->GamesEnded() != endedBefore + 1) {
                Broken(game, "ended again after its end");
            }
            if (game % 50 == 0) {
                kit.Click(*Form1->OrvCoolBtn3)
                    .ClickOn("OrvCoolBtn2")
                    .ClickOn("Yes")
                    .Advance(10)
                    .ClickOn("OrvCoolBtn1")
                    .Run();
                if (Form1->ResultsTable().Count() != 0) {
                    Broken(game, "the hall of fame was not cleared");
                }
            }
            if (ReadBytes(folder.File("Scores.tbl")) != TableBytes()) {
                Broken(game, "the results file and the table differ");
            }
            if (game == 100) {
                peakAt100 = PeakKilobytes();
            }
        }
        kit.Finish();
    }
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("games played: %d in %.1f s\n", games, seconds);
    for (const auto& [ending, count] : endings) {
        std::printf("  %-20s %d\n", ending.c_str(), count);
    }
    if (peakAt100 > 0) {
        std::printf("peak memory at game 100: %ld KiB\n", peakAt100);
    }
    std::printf("peak memory at game %d: %ld KiB\n", games, PeakKilobytes());
    std::printf("findings: none\n");
    return 0;
}
