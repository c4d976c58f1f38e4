// The SDL backend's wait on a real display (run under a private Xvfb by gui/SdlWaitGuiTest.sh): it
// never sleeps while an event already waits in SDL's queue, it ends at once when its wake handle
// becomes readable, and SDL leaves the termination signals to the application.
#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a busy machine; a wait that ends only here has slept through what it was given.
constexpr auto Deadline = 60s;

// An application with one window shown and every event of its showing handled.
class SdlWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
        auto backend = MakeSdlBackend("brum_sdl_wait_test");
        FSdlLeftSignalsAlone = true;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction action {};
            sigaction(signal, nullptr, &action);
            if (action.sa_handler != SIG_DFL) FSdlLeftSignalsAlone = false;
        }
        FApp = std::make_unique<TApplication>(std::move(backend));
        FApp->CreateForm(FForm);
        FForm->SetClientWidth(200);
        FForm->SetClientHeight(100);
        FForm->Show();
        FApp->ProcessMessages();
        TBackendEvent event;
        while (Backend().PollEvent(event)) {
        }
    }
    void TearDown() override { FApp.reset(); }

    TBackend& Backend() { return FApp->Backend(); }
    TClock::TTime Due() { return Backend().Clock().Now() + Deadline; }

    bool FSdlLeftSignalsAlone = false;
    std::unique_ptr<TApplication> FApp;
    TForm* FForm = nullptr;
};

void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
}

TEST_F(SdlWaitTest, SdlInstallsNoSignalHandlers) {
    EXPECT_TRUE(FSdlLeftSignalsAlone) << "SDL installed a handler of a termination signal";
}

// SDL marks the end of what it read from the display; an event queued behind that mark while the
// program handled the one before it (as SDL queues its own when a window is shown or sized) is
// there all the same, and the wait returns it instead of sleeping until something else comes.
TEST_F(SdlWaitTest, AnEventQueuedWhileTheLastWasHandledEndsTheWaitAtOnce) {
    TBackendEvent event;
    PushQuit();
    ASSERT_TRUE(Backend().PollEvent(event));
    ASSERT_EQ(event.Kind, bekQuit);
    PushQuit();
    const TClock::TTime due = Due();
    ASSERT_TRUE(Backend().WaitEvent(event, due)) << "the wait slept to its deadline with an event queued";
    EXPECT_EQ(event.Kind, bekQuit);
    // And the same through the poll the loop makes after each event.
    PushQuit();
    ASSERT_TRUE(Backend().PollEvent(event));
    PushQuit();
    ASSERT_TRUE(Backend().PollEvent(event)) << "an event behind SDL's mark was not returned";
    EXPECT_EQ(event.Kind, bekQuit);
}

TEST_F(SdlWaitTest, AReadableWakeHandleEndsTheWaitBeforeItsDeadline) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    Backend().SetWakeHandle(ends[0]);
    const char byte = 1;
    ASSERT_EQ(write(ends[1], &byte, 1), 1);
    const TClock::TTime due = Due();
    TBackendEvent event;
    // Events of the window's own may come first; the wait then ends by the handle.
    while (Backend().WaitEvent(event, due)) {
    }
    EXPECT_LT(Backend().Clock().Now(), due) << "the wake handle did not end the wait";
    Backend().SetWakeHandle(-1);
    close(ends[0]);
    close(ends[1]);
}

// A termination signal while the loop sleeps, with nothing else to do, ends it through the
// application's own handler: SDL has none.
TEST_F(SdlWaitTest, ATerminationSignalEndsTheLoopsSleep) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        FApp->ProcessMessages();
        ASSERT_FALSE(FApp->Terminated());
        kill(getpid(), signal);
        // The handler has run when kill returns (the signal is not blocked); the loop wakes at once.
        while (!FApp->Terminated()) {
            FApp->HandleMessage();
        }
        // A fresh application for the next signal.
        FApp.reset();
        SetUp();
    }
}

} // namespace
