// TStringList: an ordered list of text lines kept as raw bytes, loaded from and saved to text files.
#include "platform/system/StringList.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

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

bool ReadAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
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

std::string FolderOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return fileName.substr(0, slash);
}

// Creates a file next to fileName that no one else uses, with the mode a plain create would give
// (0666 less the umask). Returns its descriptor and name, or -1.
int CreateTemporaryFile(const std::string& fileName, std::string& temporaryName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = fileName + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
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
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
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
    TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return false;
    std::string text;
    if (!ReadAll(file.Get(), text)) return false;
    SetText(text);
    return true;
}

bool TStringList::SaveToFile(const std::string& fileName) const {
    std::string temporaryName;
    TFileDescriptor file(CreateTemporaryFile(fileName, temporaryName));
    if (file.Get() < 0) return false;

    struct stat old {};
    bool saved = WriteAll(file.Get(), Text());
    // Keeping the old permission bits is a courtesy; a file we may not chmod is still saved.
    if (saved && ::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(file.Get(), old.st_mode & 07777);
    }
    saved = saved && ::fsync(file.Get()) == 0;
    saved = file.Close() && saved;
    saved = saved && ::rename(temporaryName.c_str(), fileName.c_str()) == 0;
    if (!saved) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    SyncFolder(FolderOf(fileName));
    return true;
}
