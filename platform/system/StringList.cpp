// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files;
// TFileLock: the lock by which writers of one file take turns.
//
// A save never writes into the file it replaces: it writes a temporary file beside it and renames
// that over the old one, so at every moment the name holds either the old text or the new one. The
// temporary file's name has a random part and is created exclusively (O_EXCL), so no two writers,
// whatever their process ids (two containers, two machines on one shared home), ever share one; a
// save removes only the file it created itself (checked by its identity before the removal), and
// of other files only leftovers that are provably stale: its own name pattern, this user's, a
// regular file, untouched for an hour. Removing a live writer's file by mistake could only make that
// writer's rename fail; it never puts wrong bytes anywhere.
#include "platform/system/StringList.h"

#include <cassert>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>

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
// a path the system will not look into).
std::string SaveTarget(const std::string& fileName) {
    std::string target = ResolveFileLinks(fileName);
    if (target.empty()) return {};
    const TFileKind kind = FileKind(target);
    return kind == fkNone || kind == fkFile ? target : std::string();
}

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t RandomPartLength = 6;
constexpr std::string_view RandomPartAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Names tried before a save gives up: with 62^6 names, only a source that repeats itself (a test's)
// or a folder filled on purpose meets more than one taken name.
constexpr int TemporaryNameAttempts = 16;

std::mutex RandomMutex;
TRandomBits RandomSource;

std::uint64_t SystemRandomBits() {
    std::uint64_t bits = 0;
#if defined(__EMSCRIPTEN__)
    // The browser's C library has no getrandom; getentropy draws on the page's crypto source.
    if (::getentropy(&bits, sizeof bits) == 0) return bits;
#else
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
#endif
    // No random bytes yet (early boot): the clock and the process id differ between writers too, and
    // the exclusive creation makes any clash only a retry.
    static std::mt19937_64 fallback(static_cast<std::uint64_t>(std::random_device{}()) ^
                                    static_cast<std::uint64_t>(::getpid()) ^
                                    static_cast<std::uint64_t>(std::time(nullptr)));
    return fallback();
}

std::uint64_t RandomBits() {
    const std::lock_guard<std::mutex> lock(RandomMutex);
    return RandomSource ? RandomSource() : SystemRandomBits();
}

std::string RandomPart() {
    std::uint64_t bits = RandomBits();
    std::string part;
    for (std::size_t i = 0; i < RandomPartLength; ++i) {
        part.push_back(RandomPartAlphabet[bits % RandomPartAlphabet.size()]);
        bits /= RandomPartAlphabet.size();
    }
    return part;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + RandomPartLength || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(RandomPartAlphabet) == std::string_view::npos;
}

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
// tried. Links are not followed. Answers the descriptor, or -1.
int CreateTemporaryFile(const std::string& target, TCreatedFile& created) {
    const std::string prefix = target + std::string(TemporarySuffix);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        created.Name = prefix + RandomPart();
        const int fd = ::open(created.Name.c_str(), flags, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            ::unlink(created.Name.c_str()); // made this instant, and the descriptor is all we know of it
            return -1;
        }
        created.Device = info.st_dev;
        created.Inode = info.st_ino;
        return fd;
    }
    return -1;
}

// Removes what crashed saves of this user left beside `target`: regular files of the temporary
// name pattern, owned by this user, not modified for LeftoverTemporaryFileAgeSeconds.
void RemoveLeftoverTemporaryFiles(const std::string& target) {
    const std::string prefix = target.substr(target.rfind('/') + 1) + std::string(TemporarySuffix);
    DIR* dir = ::opendir(FolderOf(target).c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (now - info.st_mtime < LeftoverTemporaryFileAgeSeconds) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Whether this user may write the file: a file without write permission for the user is one the
// user means to keep as it is, even though the folder would let a rename replace it.
bool MayWrite(const std::string& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd);
    ::close(fd);
}

} // namespace

const std::string& TStringList::operator[](int index) const {
    assert(index >= 0 && index < Count());
    return FLines[static_cast<std::size_t>(index)];
}

void TStringList::Add(std::string line) {
    FLines.push_back(std::move(line));
}

void TStringList::Insert(int index, std::string line) {
    assert(index >= 0 && index <= Count());
    FLines.insert(FLines.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
    assert(index >= 0 && index < Count());
    FLines.erase(FLines.begin() + index);
}

void TStringList::SetText(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> lines;
    // At most one line per line end, and one more: a file of nothing but line ends is then one
    // allocation, not a series of ever larger copies.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r') +
                                           std::count(text.begin(), text.end(), '\n')) +
                  1);
    // The next CR and the next LF are each looked up (with memchr) only once the scan has passed
    // them: linear in the text whichever line ends it uses, where asking for "CR or LF" byte by
    // byte made a 1 MiB file cost tens of milliseconds at start-up.
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    std::size_t start = 0;
    while (start < text.size()) {
        if (nextCr < start) nextCr = text.find('\r', start);
        if (nextLf < start) nextLf = text.find('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    FLines = std::move(lines);
}

std::string TStringList::Text() const {
    std::size_t size = 0;
    for (const auto& line : FLines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool TStringList::LoadFromFile(const std::string& fileName) {
    std::string text;
    if (ReadFileBytes(fileName, std::numeric_limits<std::size_t>::max(), text) != frRead) return false;
    SetText(text);
    return true;
}

bool TStringList::SaveToFile(const std::string& fileName) const {
    const std::string target = SaveTarget(fileName);
    if (target.empty() || !MayWrite(target)) return false;
    TCreatedFile temporary;
    TFileDescriptor file(CreateTemporaryFile(target, temporary));
    if (file.Get() < 0) return false;

    struct stat old {};
    bool saved = WriteAll(file.Get(), Text());
    // Keeping the old permission bits is a courtesy; a file we may not chmod is still saved. The
    // owner keeps the right to read it, or the next start would find the table unreadable.
    if (saved && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(file.Get(), (old.st_mode & 07777) | S_IRUSR);
    }
    saved = saved && Sync(file.Get());
    saved = file.Close() && saved;
    saved = saved && ::rename(temporary.Name.c_str(), target.c_str()) == 0;
    if (!saved) {
        temporary.Remove();
        return false;
    }
    SyncFolder(FolderOf(target));
    RemoveLeftoverTemporaryFiles(target);
    return true;
}

bool TStringList::CanSaveToFile(const std::string& fileName) {
    const std::string target = SaveTarget(fileName);
    if (target.empty()) return false;
    TCreatedFile temporary;
    TFileDescriptor file(CreateTemporaryFile(target, temporary));
    if (file.Get() < 0) return false;
    file.Close();
    temporary.Remove();
    return true;
}

std::string SaveTemporaryFilePrefix(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : target + std::string(TemporarySuffix);
}

std::string SaveTemporaryFileName(const std::string& fileName) {
    const std::string prefix = SaveTemporaryFilePrefix(fileName);
    return prefix.empty() ? std::string() : prefix + RandomPart();
}

TRandomBits SetTemporaryNameRandom(TRandomBits source) {
    const std::lock_guard<std::mutex> lock(RandomMutex);
    std::swap(RandomSource, source);
    return source;
}

std::string SaveLockFileName(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : target + ".lock";
}

#if defined(__EMSCRIPTEN__)
// In the browser the lock is the Web Lock all tabs of the game share, and taking it brings in what
// the other tabs saved (the page keeps the files in IndexedDB); letting it go stores what changed.
extern "C" int brum_storage_lock(int milliseconds);
extern "C" void brum_storage_unlock();

TFileLock::TFileLock(const std::string&, std::chrono::milliseconds wait) {
    FAcquired = brum_storage_lock(static_cast<int>(wait.count())) != 0;
}

TFileLock::~TFileLock() {
    if (FAcquired) brum_storage_unlock();
}
#else
TFileLock::TFileLock(const std::string& fileName, std::chrono::milliseconds wait) {
    const std::string name = SaveLockFileName(fileName);
    if (name.empty()) return;
    // Non-blocking and without taking a terminal, in case something else stands at the name; read
    // only where the file is another user's (a lock needs no write permission).
    const int common = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | common, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | common);
    if (fd < 0) return;
    TFileDescriptor lockFile(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) break; // no locks on this file system
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    FFd = lockFile.Release();
    FAcquired = true;
}

TFileLock::~TFileLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (FFd >= 0) ::close(FFd);
}
#endif
