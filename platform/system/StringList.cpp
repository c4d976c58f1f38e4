// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files.
//
// A save never writes into the file it replaces: it writes a temporary file beside it and renames
// that over the old one, so at every moment the name holds either the old text or the new one.
#include "platform/system/StringList.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>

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

std::string TemporaryNameFor(const std::string& target) {
    return target + ".tmp" + std::to_string(::getpid());
}

// Creates the save's temporary file beside `target`, with the mode a plain create would give (0666
// less the umask). The name is this process's own, so one found there is a leftover of an earlier
// process that had the same id and was killed mid-save: it is removed and the name taken. Links
// are not followed, and a folder at the name is not removed, so the save then fails.
int CreateTemporaryFile(const std::string& target, std::string& temporaryName) {
    temporaryName = TemporaryNameFor(target);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporaryName.c_str(), flags, 0666);
    if (fd < 0 && errno == EEXIST && ::unlink(temporaryName.c_str()) == 0) {
        fd = ::open(temporaryName.c_str(), flags, 0666);
    }
    return fd;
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
    if (target.empty()) return false;
    std::string temporaryName;
    TFileDescriptor file(CreateTemporaryFile(target, temporaryName));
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
    saved = saved && ::rename(temporaryName.c_str(), target.c_str()) == 0;
    if (!saved) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool TStringList::CanSaveToFile(const std::string& fileName) {
    const std::string target = SaveTarget(fileName);
    if (target.empty()) return false;
    std::string temporaryName;
    TFileDescriptor file(CreateTemporaryFile(target, temporaryName));
    if (file.Get() < 0) return false;
    file.Close();
    ::unlink(temporaryName.c_str());
    return true;
}

std::string SaveTemporaryFileName(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : TemporaryNameFor(target);
}
