// The termination signals on POSIX systems: a flag and a self-pipe, both written from the handler.
#include "platform/ui/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t GTerminationRequested = 0;
// The self-pipe: made once, never closed (a handler may run at any time, also after the
// application has gone), both ends non-blocking.
int GWakeRead = -1;
int GWakeWrite = -1;

extern "C" void OnTerminationSignal(int /*signal*/) {
    const int savedErrno = errno;
    GTerminationRequested = 1;
    if (GWakeWrite >= 0) {
        // A full pipe already wakes the wait: the byte is not needed then.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(GWakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void MakeWakePipe() {
    if (GWakeRead >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    GWakeRead = ends[0];
    GWakeWrite = ends[1];
}
} // namespace

void InstallTerminationHandlers() {
    MakeWakePipe();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        // The three of them wait for each other, and an interrupted file operation of the orderly
        // exit (the results' save) resumes instead of failing.
        sigemptyset(&action.sa_mask);
        for (int other : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&action.sa_mask, other);
        }
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

int TerminationWakeHandle() {
    return GWakeRead;
}

bool TakeTerminationRequest() {
    if (GTerminationRequested == 0) return false;
    GTerminationRequested = 0;
    char bytes[64];
    while (GWakeRead >= 0 && read(GWakeRead, bytes, sizeof bytes) > 0) {
    }
    return true;
}
