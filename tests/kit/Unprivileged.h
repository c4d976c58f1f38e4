// A part of a test run as a user without privileges, so that a permission case means for root (as
// CI runs) what it means for anyone: a file without read or write permission, a folder that
// refuses new files.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace unprivileged_detail {

inline int FailedParts() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return 0;
    int failed = 0;
    for (int i = 0; i < test->result()->total_part_count(); ++i) {
        if (test->result()->GetTestPartResult(i).failed()) ++failed;
    }
    return failed;
}

// The account a root test drops to: "nobody", or its usual ids where the system has no such name.
inline void NobodyIds(uid_t& uid, gid_t& gid) {
    const passwd* nobody = ::getpwnam("nobody");
    uid = nobody != nullptr ? nobody->pw_uid : 65534;
    gid = nobody != nullptr ? nobody->pw_gid : 65534;
}

// In the child, as root: hands the folders (and all they hold) to nobody, then becomes nobody for
// good, without supplementary groups. Says why on the error output and answers false when any step
// fails, or when root could be taken back.
inline bool BecomeNobody(std::initializer_list<std::filesystem::path> folders) {
    uid_t uid = 0;
    gid_t gid = 0;
    NobodyIds(uid, gid);
    for (const auto& folder : folders) {
        std::error_code error;
        if (::lchown(folder.c_str(), uid, gid) != 0) {
            std::fprintf(stderr, "cannot hand %s to nobody\n", folder.c_str());
            return false;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (::lchown(entry.path().c_str(), uid, gid) != 0) {
                std::fprintf(stderr, "cannot hand %s to nobody\n", entry.path().c_str());
                return false;
            }
        }
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
        std::perror("dropping to nobody");
        return false;
    }
    if (::geteuid() == 0 || ::setuid(0) == 0) {
        std::fprintf(stderr, "still root after dropping to nobody\n");
        return false;
    }
    for (const auto& folder : folders) {
        if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
            std::fprintf(stderr,
                         "nobody cannot use %s (a folder above it may be closed: set TMPDIR to a folder "
                         "every user can enter)\n",
                         folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace unprivileged_detail

// Runs `part` in a child process as an unprivileged user and tells whether it passed. As root the
// child first hands `folders` to nobody and drops to that user (setgroups, setgid, setuid); as
// anyone else it keeps the user, who has no privileges to lose. The part uses the usual test
// assertions: the child prints its failures as they happen and reports them through its exit
// status, which the result carries back. Use as EXPECT_TRUE(AsUnprivilegedUser(...)).
inline ::testing::AssertionResult AsUnprivilegedUser(std::initializer_list<std::filesystem::path> folders,
                                                     const std::function<void()>& part) {
    enum TChildExit { ceDone = 0, ceFailed = 1, ceNoDrop = 2 };
    const int failedBefore = unprivileged_detail::FailedParts();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        if (::geteuid() == 0 && !unprivileged_detail::BecomeNobody(folders)) ::_exit(ceNoDrop);
        part();
        std::fflush(nullptr);
        // _exit: the child must not run the rest of the test program, nor its exit handlers.
        ::_exit(unprivileged_detail::FailedParts() > failedBefore ? ceFailed : ceDone);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return ::testing::AssertionFailure() << "waiting for the child failed";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == ceDone) return ::testing::AssertionSuccess();
    if (WIFEXITED(status) && WEXITSTATUS(status) == ceNoDrop) {
        return ::testing::AssertionFailure() << "the child could not become an unprivileged user";
    }
    if (WIFEXITED(status)) {
        return ::testing::AssertionFailure() << "the part run as an unprivileged user failed (see above)";
    }
    return ::testing::AssertionFailure() << "the part run as an unprivileged user ended by signal "
                                         << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
