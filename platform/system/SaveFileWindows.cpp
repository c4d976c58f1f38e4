// The save's Windows side: the atomic write (a temporary file created exclusively, flushed, then
// moved over the old one with MoveFileExW, replacing it and writing through), the lock (LockFileEx on
// the lock file, tried once), links, and the folder listings the portable side asks for; every name
// goes to the system in UTF-16.
//
// As on every system, a save never writes into the file it replaces, so at every moment the name
// holds either the old text or the new one; the temporary file's random name is created with
// CREATE_NEW, so no two writers share one, and a save removes only the file it created itself
// (checked by its identity, the volume and the file index, before the removal).
//
// Windows keeps no owner on a file that a program could read cheaply, so every file of the save's
// own naming counts as this user's; a folder of several players (a portable copy on a shared drive)
// then clears another player's hour-old leftovers too. A lock file's name held by a stranger (a
// folder, a link) cannot be locked, and a folder takes no byte-range lock: the writer goes on
// unlocked, every file still replaced whole.
#include "platform/system/SaveFile.h"

#include <windows.h>

#include <process.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/SysUtils.h"
#include "platform/system/WideNames.h"

namespace {

// A handle closed on every way out of a scope.
class THandle {
public:
    explicit THandle(HANDLE handle) : FHandle(handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    HANDLE Get() const { return FHandle; }
    HANDLE Release() { return std::exchange(FHandle, INVALID_HANDLE_VALUE); }
    // Closes now and tells whether the close succeeded.
    bool Close() {
        if (!Valid()) return true;
        return ::CloseHandle(std::exchange(FHandle, INVALID_HANDLE_VALUE)) != 0;
    }

private:
    HANDLE FHandle;
};

// The system's own text for an error code, in the user's language, without its final line end.
std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : Utf8Name(message);
}

// Fills a failure, when one is asked for, with the file and the system's text for an error code.
bool Fail(TSaveFailure* failure, const std::string& fileName, DWORD error) {
    if (failure != nullptr) *failure = TSaveFailure{fileName, ErrorText(error)};
    return false;
}

bool WriteAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
        DWORD put = 0;
        if (::WriteFile(file, data.data(), chunk, &put, nullptr) == 0) return false;
        data.remove_prefix(put);
    }
    return true;
}

// The file a save replaces: the end of the name's links, when that is a regular file or nothing.
// Empty when the save must not go ahead (a loop of links, a folder, a device, or a path the system
// will not look into); `error` then says why.
std::string SaveTarget(const std::string& fileName, DWORD& error) {
    std::string target = ResolveFileLinks(fileName);
    if (target.empty()) {
        error = ERROR_CANT_RESOLVE_FILENAME;
        return {};
    }
    switch (FileKind(target)) {
    case fkNone:
    case fkFile:
        return target;
    case fkFolder:
        error = ERROR_ACCESS_DENIED; // what Windows answers for a folder opened as a file
        return {};
    case fkSpecial:
        error = ERROR_INVALID_NAME;
        return {};
    default:
        error = ::GetLastError() != 0 ? ::GetLastError() : ERROR_ACCESS_DENIED;
        return {};
    }
}

// Whether the file may be replaced: never a read-only file (its owner means to keep it as it is).
bool MayReplace(const std::string& target, DWORD& error) {
    const DWORD attributes = ::GetFileAttributesW(WideName(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    error = ERROR_ACCESS_DENIED;
    return false;
}

// Names tried before a save gives up: with 62^6 names, only a source that repeats itself (a test's)
// or a folder filled on purpose meets more than one taken name.
constexpr int TemporaryNameAttempts = 16;

// A file this process created: its name, and its identity to check before the name is removed.
struct TCreatedFile {
    std::string Name;
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;

    // Removes the name only while it still stands for the file that was created.
    void Remove() const {
        const std::wstring name = WideName(Name);
        THandle file(::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.Valid() || ::GetFileInformationByHandle(file.Get(), &info) == 0) return;
        file.Close();
        if (info.dwVolumeSerialNumber == Volume && info.nFileIndexHigh == IndexHigh &&
            info.nFileIndexLow == IndexLow) {
            ::DeleteFileW(name.c_str());
        }
    }
};

// Creates the save's temporary file beside `target` at a name nobody holds: a taken name is left to
// whoever holds it and another is tried. Answers the handle (invalid on failure, with `error` set).
HANDLE CreateTemporaryFile(const std::string& target, TCreatedFile& created, DWORD& error) {
    const std::string prefix = SaveTemporaryFilePrefix(target);
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        created.Name = prefix + save_system::RandomPart();
        THandle file(::CreateFileW(WideName(created.Name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return INVALID_HANDLE_VALUE;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(file.Get(), &info) == 0) {
            error = ::GetLastError();
            file.Close();
            ::DeleteFileW(WideName(created.Name).c_str()); // made this instant, and the handle is all we know
            return INVALID_HANDLE_VALUE;
        }
        created.Volume = info.dwVolumeSerialNumber;
        created.IndexHigh = info.nFileIndexHigh;
        created.IndexLow = info.nFileIndexLow;
        return file.Release();
    }
    error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

// Where a reparse point (a symbolic link, a junction) leads: the final path of what it opens,
// without the "\\?\" the system puts before it; false when it opens nothing (`error` says why).
bool FollowLink(const std::wstring& name, std::wstring& target, DWORD& error) {
    const THandle followed(::CreateFileW(name.c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!followed.Valid()) {
        error = ::GetLastError();
        return false;
    }
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(followed.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), 0);
        if (length == 0) {
            error = ::GetLastError();
            return false;
        }
        if (length < buffer.size()) {
            target.assign(buffer.data(), length);
            if (target.starts_with(L"\\\\?\\UNC\\")) {
                target = L"\\" + target.substr(7);
            } else if (target.starts_with(L"\\\\?\\")) {
                target = target.substr(4);
            }
            return true;
        }
        buffer.resize(length + 1);
    }
}

// Opens the lock file for locking when a regular file stands there or nothing does (then it is
// made); anything else (a folder, a link of any kind, a device) is never opened as a file.
HANDLE OpenLockFile(const std::string& name) {
    const TFileKind kind = FileKind(name);
    if (kind != fkNone && kind != fkFile) return INVALID_HANDLE_VALUE;
    const std::wstring wide = WideName(name);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Read only where the file may not be written (a lock needs no write access).
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        file = ::CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return file;
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

enum TLockTry { ltHeld, ltBusy, ltNoLocks };

// The lock is the file's first byte, taken exclusively and without waiting.
TLockTry TryLock(HANDLE file) {
    OVERLAPPED at{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0)
        return ltHeld;
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING)
        return ltBusy;
    return ltNoLocks; // a file system without byte-range locks
}

// Nanoseconds since 1970 of a file time (100 ns steps since 1601).
std::int64_t UnixNanoseconds(const FILETIME& time) {
    const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    constexpr std::uint64_t ticksFrom1601To1970 = 116444736000000000ULL;
    return (static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(ticksFrom1601To1970)) * 100;
}

} // namespace

std::string ResolveFileLinks(const std::string& fileName) {
    const std::wstring name = WideName(fileName);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return fileName;
    std::wstring target;
    DWORD error = 0;
    if (FollowLink(name, target, error)) return Utf8Name(target);
    // A loop of links; a link to nothing is saved over as the name itself.
    return error == ERROR_CANT_RESOLVE_FILENAME ? std::string() : fileName;
}

bool SaveFileBytes(const std::string& fileName, std::string_view bytes, TSaveFailure* failure) {
    DWORD error = 0;
    const std::string target = SaveTarget(fileName, error);
    if (target.empty()) return Fail(failure, fileName, error);
    if (!MayReplace(target, error)) return Fail(failure, target, error);
    TCreatedFile temporary;
    THandle file(CreateTemporaryFile(target, temporary, error));
    if (!file.Valid()) return Fail(failure, target, error);

    bool saved = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get()) != 0;
    error = saved ? 0 : ::GetLastError();
    if (!file.Close() && saved) {
        saved = false;
        error = ::GetLastError();
    }
    if (saved && ::MoveFileExW(WideName(temporary.Name).c_str(), WideName(target).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        saved = false;
        error = ::GetLastError();
    }
    if (!saved) {
        temporary.Remove();
        return Fail(failure, target, error);
    }
    save_system::RemoveLeftoverTemporaryFiles(target);
    return true;
}

bool CanSaveFile(const std::string& fileName) {
    DWORD error = 0;
    const std::string target = SaveTarget(fileName, error);
    if (target.empty()) return false;
    TCreatedFile temporary;
    THandle file(CreateTemporaryFile(target, temporary, error));
    if (!file.Valid()) return false;
    file.Close();
    temporary.Remove();
    return true;
}

TSaveLock::TSaveLock(const std::string& fileName) {
    const std::string name = SaveLockFileName(fileName);
    if (name.empty()) {
        FAcquired = true; // a loop of links: the save itself fails, nothing to take turns over
        return;
    }
    THandle lockFile(OpenLockFile(name));
    if (!lockFile.Valid()) {
        FAcquired = true; // nothing to lock: go on unlocked, never stop saving
        return;
    }
    switch (TryLock(lockFile.Get())) {
    case ltHeld:
        FHandle = reinterpret_cast<std::intptr_t>(lockFile.Release());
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
    // Closing the handle releases the lock.
    if (FHandle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

std::uint64_t save_system::SystemRandomBits() {
    static std::random_device device;
    return (std::uint64_t{device()} << 32) ^ std::uint64_t{device()};
}

std::uint64_t save_system::ProcessId() {
    return static_cast<std::uint64_t>(::_getpid());
}

std::vector<save_system::TFolderEntry> save_system::FilesStartingWith(const std::string& pathPrefix) {
    std::vector<TFolderEntry> found;
    const std::string pathStart = ExtractFilePath(pathPrefix);
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = WideName(pathPrefix) + L"*";
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return found;
    const std::string namePrefix = pathPrefix.substr(pathStart.size());
    do {
        const std::string name = Utf8Name(entry.cFileName);
        // The pattern also matches short names; only long names that start with the prefix count.
        if (name.size() <= namePrefix.size() || name.compare(0, namePrefix.size(), namePrefix) != 0) continue;
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        found.push_back(TFolderEntry{pathStart + name, UnixNanoseconds(entry.ftLastWriteTime), true});
    } while (::FindNextFileW(search, &entry) != 0);
    ::FindClose(search);
    return found;
}

void save_system::RemoveFile(const std::string& name) {
    ::DeleteFileW(WideName(name).c_str());
}
