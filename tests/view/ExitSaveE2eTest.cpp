// A save that fails through the real windows: the program's folder removed during the game, or its
// file system full. Each failed save leaves a line on the error output; at exit the result goes to
// the player's data folder, and the player is told, in the warning box, which file could not be
// written, why, and where the results went.
#include "tests/view/MainWindowFixture.h"

#include "platform/ui/Dialogs.h"
#include "results/ResultLine.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int GameScore = 120;

class ExitSaveE2eTest : public MainWindowFixture {
protected:
    // A game that runs out of time with GameScore points; the hall of fame it opens is closed.
    void PlayAGame() {
        NewGame();
        kit.Then([] { Form1->Game().SetScore(GameScore); })
            .Advance(180000)
            .Advance(1000)
            .Advance(10)
            .Key(nullptr, VK_ESCAPE)
            .Run();
        ASSERT_TRUE(Form1->Game().GameOver());
        ASSERT_EQ(kit.App().ModalForm(), nullptr);
    }

    // Leaves as the player does (Escape, then Yes), reads the warning box that follows and closes
    // it; answers its text, empty when no box came.
    std::string LeaveAndReadTheWarning() {
        std::string text;
        std::string caption;
        // The time that passes after the answer ends the batch that took it: its box closes before
        // the script goes on.
        kit.Key(nullptr, VK_ESCAPE)
            .ClickOn("Yes") // "Вы желаете выйти из программы?"
            .Advance(10)
            .Then([&] {
                TForm* box = kit.App().ModalForm();
                if (box == nullptr) return;
                caption = kit.Backend().WindowCaption(*box);
                if (TControl* message = TUiKit::Find(*box, "Message")) text = message->Caption();
            })
            .ClickOn("OK")
            .Run();
        EXPECT_EQ(caption, "Предупреждение");
        return text;
    }

    std::string UserFile() const { return dataHome + "/brumziki/Scores.tbl"; }

    static int FailureLines(const std::string& errors) {
        int count = 0;
        for (std::size_t at = 0; (at = errors.find("brumziki: the results could not be saved to ", at)) !=
                                 std::string::npos;
             ++at) {
            ++count;
        }
        return count;
    }

    TTempFolder home;
    std::string dataHome = home.File("data");
    TScopedEnv xdg{"XDG_DATA_HOME", dataHome.c_str()};
    TScopedLocale locale{"C"};
};

TEST_F(ExitSaveE2eTest, AResultWhoseFolderWasRemovedGoesToTheDataFolderAndThePlayerIsTold) {
    const std::string failed = (fs::canonical(folder.Path()) / "Scores.tbl").string();
    StartAndName("вася");
    fs::remove_all(folder.Path());
    ::testing::internal::CaptureStderr();
    PlayAGame();
    const std::string message = LeaveAndReadTheWarning();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(message, "Не удалось записать результаты в файл «" + failed +
                           "»: No such file or directory. Результаты сохранены в файле «" + UserFile() + "».");
    EXPECT_EQ(ReadBytes(UserFile()), ComposeResultLine(GameScore, 180, "ВАСЯ") + "\r\n");
    EXPECT_EQ(FailureLines(errors), 2) << "the game's end and the exit: " << errors;
    EXPECT_FALSE(fs::exists(folder.Path()));
    fs::create_directory(folder.Path()); // for the fixture's own clean-up
}

// The program's folder on a small file system filled to the last byte. Mounting one needs root and
// a system that lets the test mount; elsewhere the case is skipped (the removed folder above fails
// the same save for everyone).
TEST_F(ExitSaveE2eTest, AResultOnAFullFileSystemGoesToTheDataFolderAndThePlayerIsTold) {
    if (::geteuid() != 0 || ::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    }
    struct TUnmount {
        std::string Path;
        ~TUnmount() {
            if (::umount2(Path.c_str(), MNT_DETACH) != 0) ADD_FAILURE() << "umount " << Path << ": " << std::strerror(errno);
        }
    } unmount{folder.Path().string()};
    const std::string old = ComposeResultLine(100, 100, "СТАРЫЙ") + "\r\n";
    WriteBytes(folder.File("Scores.tbl"), old);
    {
        std::ofstream filler(folder.File("filler"), std::ios::binary);
        const std::string block(4096, 'F');
        for (int i = 0; i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
        }
    }
    const std::string failed = (fs::canonical(folder.Path()) / "Scores.tbl").string();
    StartAndName("вася");
    ::testing::internal::CaptureStderr();
    PlayAGame();
    const std::string message = LeaveAndReadTheWarning();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(message, "Не удалось записать результаты в файл «" + failed +
                           "»: No space left on device. Результаты сохранены в файле «" + UserFile() + "».");
    EXPECT_EQ(ReadBytes(UserFile()), ComposeResultLine(GameScore, 180, "ВАСЯ") + "\r\n" + old)
        << "the table as the player saw it: the old result and the new";
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), old) << "the full disk's file is whole";
    EXPECT_EQ(FailureLines(errors), 2) << errors;
}

// A save that works says nothing: no box at exit, nothing on the error output.
TEST_F(ExitSaveE2eTest, ASaveThatWorksSaysNothing) {
    StartAndName("вася");
    ::testing::internal::CaptureStderr();
    PlayAGame();
    std::string seen = "none";
    kit.Key(nullptr, VK_ESCAPE)
        .ClickOn("Yes")
        .Advance(10)
        .Then([&] {
            if (kit.App().ModalForm() != nullptr) seen = kit.App().ModalForm()->Name();
        })
        .Run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(seen, "none");
    EXPECT_EQ(ReadBytes(folder.File("Scores.tbl")), ComposeResultLine(GameScore, 180, "ВАСЯ") + "\r\n");
    EXPECT_FALSE(fs::exists(UserFile()));
}

} // namespace
