// The save's POSIX side: the atomic write (a temporary file created exclusively, fsync, rename), the
// lock (flock, tried once), link resolution, and the folder listings the portable side asks for.
// The browser build uses the same file operations on the page's files, with a lock of its own.
//
// A save never writes into the file it replaces: it writes a temporary file beside it and renames
// that over the old one, so at every moment the name holds either the old text or the new one. The
// temporary file's name has a random part and is created exclusively (O_EXCL), so no two writers,
// whatever their process ids (two containers, two machines on one shared home), ever share one; a
// save removes only the file it created itself (checked by its identity before the removal), and
// of other files only leftovers that are provably stale (SaveFile.cpp).
#include "platform/system/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/SysUtils.h"

namespace {

// Closes a descriptor on every way out of a scope.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }
    // Gives the descriptor up, open, to the caller.
    int Release() { return std::exchange(FFd, -1); }
    // Closes now and tells whether the close succeeded (a late write error can show up here).
    bool Close() {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

// Fills a failure, when one is asked for, with the file and the system's text for an error code.
bool Fail(TSaveFailure* failure, const std::string& fileName, int error) {
    if (failure != nullptr) *failure = TSaveFailure{fileName, std::strerror(error)};
    return false;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool Sync(int fd) {
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string FolderOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return fileName.substr(0, slash);
}

// The file a save replaces: the end of the name's links, when that is a regular file or nothing.
// Empty when the save must not go ahead (a loop of links, a folder, a pipe, a device, a socket, or
// a path the system will not look into); `error` then says why.
std::string SaveTarget(const std::string& fileName, int& error) {
    std::string target = ResolveFileLinks(fileName);
    if (target.empty()) {
        error = ELOOP;
        return {};
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        error = errno;
        return errno == ENOENT ? target : std::string();
    }
    if (S_ISREG(info.st_mode)) return target;
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return {};
}

// Names tried before a save gives up: with 62^6 names, only a source that repeats itself (a test's)
// or a folder filled on purpose meets more than one taken name.
constexpr int TemporaryNameAttempts = 16;

// A file this process created: its name, and its identity to check before the name is removed.
struct TCreatedFile {
    std::string Name;
    dev_t Device = 0;
    ino_t Inode = 0;

    // Removes the name only while it still stands for the file that was created.
    void Remove() const {
        struct stat info {};
        if (::lstat(Name.c_str(), &info) == 0 && info.st_dev == Device && info.st_ino == Inode) {
            ::unlink(Name.c_str());
        }
    }
};

// Creates the save's temporary file beside `target`, with the mode a plain create would give (0666
// less the umask), at a name nobody holds: a taken name is left to whoever holds it and another is
// tried. Links are not followed. Answers the descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::string& target, TCreatedFile& created) {
    const std::string prefix = SaveTemporaryFilePrefix(target);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        created.Name = prefix + save_system::RandomPart();
        const int fd = ::open(created.Name.c_str(), flags, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(created.Name.c_str()); // made this instant, and the descriptor is all we know of it
            errno = error;
            return -1;
        }
        created.Device = info.st_dev;
        created.Inode = info.st_ino;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether this user may replace the file: never a file without any write permission bit (its owner
// means to keep it as it is, and root is no exception), nor one the user may not write, even though
// the folder would let a rename replace it. Sets errno when not.
bool MayReplace(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return errno == ENOENT;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        return false;
    }
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd);
    ::close(fd);
}

// The target of one symbolic link; false when the name is no link (or cannot be read as one).
bool ReadLink(const std::string& name, std::string& target) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(name.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// As many links as the system itself follows before it gives up (Linux's MAXSYMLINKS).
constexpr int MaxLinkHops = 40;

#if !defined(__EMSCRIPTEN__)
// Opens the lock file for locking when a regular file this user can open stands there or nothing
// does (then it is made); -1 for anything else, which is never opened as a file: lstat looks first,
// the open follows no link, blocks on nothing, takes no terminal, and what it opened is checked
// again through its descriptor, since the name may have changed in between.
int OpenLockFile(const std::string& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
    const int common = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | common, 0666);
    // Read only where the file is another user's (a lock needs no write permission).
    if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | common);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum TLockTry { ltHeld, ltBusy, ltNoLocks };

TLockTry TryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return ltHeld;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return ltBusy;
        return ltNoLocks; // ENOLCK, EOPNOTSUPP, EINVAL: this file system keeps no locks
    }
}
#endif

} // namespace

std::string ResolveFileLinks(const std::string& fileName) {
    std::string path = fileName;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        std::string target;
        if (!ReadLink(path, target) || target.empty()) return path;
        if (target.front() != '/') target.insert(0, ExtractFilePath(path));
        path = std::move(target);
    }
    return {};
}

bool SaveFileBytes(const std::string& fileName, std::string_view bytes, TSaveFailure* failure) {
    int error = 0;
    const std::string target = SaveTarget(fileName, error);
    if (target.empty()) return Fail(failure, fileName, error);
    if (!MayReplace(target)) return Fail(failure, target, errno);
    TCreatedFile temporary;
    TFileDescriptor file(CreateTemporaryFile(target, temporary));
    if (file.Get() < 0) return Fail(failure, target, errno);

    bool saved = WriteAll(file.Get(), bytes);
    if (saved) {
        // Keeping the old permission bits is a courtesy; a file we may not chmod is still saved. The
        // owner keeps the right to read it, or the next start would find the table unreadable.
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            ::fchmod(file.Get(), (old.st_mode & 07777) | S_IRUSR);
        }
    }
    saved = saved && Sync(file.Get());
    error = saved ? 0 : errno;
    if (!file.Close() && saved) {
        saved = false;
        error = errno;
    }
    if (saved && ::rename(temporary.Name.c_str(), target.c_str()) != 0) {
        saved = false;
        error = errno;
    }
    if (!saved) {
        temporary.Remove();
        return Fail(failure, target, error);
    }
    SyncFolder(FolderOf(target));
    save_system::RemoveLeftoverTemporaryFiles(target);
    return true;
}

bool CanSaveFile(const std::string& fileName) {
    int error = 0;
    const std::string target = SaveTarget(fileName, error);
    if (target.empty()) return false;
    TCreatedFile temporary;
    TFileDescriptor file(CreateTemporaryFile(target, temporary));
    if (file.Get() < 0) return false;
    file.Close();
    temporary.Remove();
    return true;
}

// The browser's files are the page's, shared between its tabs through IndexedDB: its lock and its
// random bits are SaveFileWeb.cpp's.
#if !defined(__EMSCRIPTEN__)
TSaveLock::TSaveLock(const std::string& fileName) {
    const std::string name = SaveLockFileName(fileName);
    if (name.empty()) {
        FAcquired = true; // a loop of links: the save itself fails, nothing to take turns over
        return;
    }
    int fd = OpenLockFile(name);
    if (fd < 0) {
        // A stranger at the lock file's name: the folder is the lock.
        FOnFolder = true;
        fd = ::open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            FAcquired = true; // nothing to lock: go on unlocked, never stop saving
            return;
        }
    }
    TFileDescriptor lockFile(fd);
    switch (TryLock(fd)) {
    case ltHeld:
        FHandle = lockFile.Release();
        FAcquired = true;
        break;
    case ltNoLocks:
        FAcquired = true;
        break;
    case ltBusy:
        break;
    }
}

TSaveLock::~TSaveLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (FHandle >= 0) ::close(static_cast<int>(FHandle));
}

std::uint64_t save_system::SystemRandomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
    // No random bytes yet (early boot): the clock and the process id differ between writers too, and
    // the exclusive creation makes any clash only a retry.
    static std::mt19937_64 fallback(static_cast<std::uint64_t>(std::random_device{}()) ^
                                    static_cast<std::uint64_t>(::getpid()) ^
                                    static_cast<std::uint64_t>(std::time(nullptr)));
    return fallback();
}
#endif

std::uint64_t save_system::ProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

std::vector<save_system::TFolderEntry> save_system::FilesStartingWith(const std::string& pathPrefix) {
    std::vector<TFolderEntry> found;
    const auto slash = pathPrefix.rfind('/');
    const std::string folder = FolderOf(pathPrefix);
    const std::string namePrefix = slash == std::string::npos ? pathPrefix : pathPrefix.substr(slash + 1);
    const std::string pathStart =
        slash == std::string::npos ? std::string() : pathPrefix.substr(0, slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= namePrefix.size() || name.substr(0, namePrefix.size()) != namePrefix) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode)) continue;
        found.push_back(TFolderEntry{pathStart + entry->d_name,
                                     std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec,
                                     info.st_uid == ::geteuid()});
    }
    ::closedir(dir);
    return found;
}

void save_system::RemoveFile(const std::string& name) {
    ::unlink(name.c_str());
}
