// The save's names and their order, the same on every system: the random parts of temporary names,
// the lock file's name, the pending files' names, the order pending files are taken in, and which
// temporary files are leftovers.
//
// A pending file is written once under a name no other copy uses (this copy's tag and a counter)
// and never written again, so a writer holding the lock that takes one in may remove it afterwards
// without losing a later change: a later change goes to a new pending file. Pending files are taken
// in only under the lock, so two writers never take in the same one. Between a writer's new table
// and its removal of the pending files it took in lies one rename; a writer stopped for good just
// there leaves a pending file that the next writer takes in again (a result counted twice), never a
// result lost.
#include "platform/system/SaveFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>

#include "platform/system/SysUtils.h"

namespace {

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::string_view LockSuffix = ".lock";
constexpr std::string_view PendingSuffix = ".pending-";
constexpr std::size_t RandomPartLength = 6;
constexpr std::string_view RandomPartAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::mutex RandomMutex;
TRandomBits RandomSource;

std::uint64_t RandomBits() {
    const std::lock_guard<std::mutex> lock(RandomMutex);
    return RandomSource ? RandomSource() : save_system::SystemRandomBits();
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + RandomPartLength || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(RandomPartAlphabet) == std::string_view::npos;
}

// This copy's tag: its process id and a random part drawn once per process (a forked child, with
// another id, draws its own).
std::string CopyTag() {
    static std::mutex mutex;
    static std::uint64_t taggedProcess = 0;
    static std::string tag;
    const std::lock_guard<std::mutex> lock(mutex);
    const std::uint64_t process = save_system::ProcessId();
    if (tag.empty() || taggedProcess != process) {
        taggedProcess = process;
        tag = std::to_string(process) + "-" + save_system::RandomPart();
    }
    return tag;
}

std::atomic<unsigned> PendingCounter{0};

} // namespace

std::string save_system::RandomPart() {
    std::uint64_t bits = RandomBits();
    std::string part;
    for (std::size_t i = 0; i < RandomPartLength; ++i) {
        part.push_back(RandomPartAlphabet[bits % RandomPartAlphabet.size()]);
        bits /= RandomPartAlphabet.size();
    }
    return part;
}

void save_system::RemoveLeftoverTemporaryFiles(const std::string& target) {
    const std::string prefix = target + std::string(TemporarySuffix);
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::int64_t age = std::int64_t{LeftoverTemporaryFileAgeSeconds} * 1000000000;
    for (const TFolderEntry& entry : FilesStartingWith(prefix)) {
        if (!entry.Own || !IsTemporaryName(entry.Name, prefix)) continue;
        if (now - entry.ModifiedNs < age) continue;
        RemoveFile(entry.Name);
    }
}

std::string SaveTemporaryFilePrefix(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : target + std::string(TemporarySuffix);
}

std::string SaveTemporaryFileName(const std::string& fileName) {
    const std::string prefix = SaveTemporaryFilePrefix(fileName);
    return prefix.empty() ? std::string() : prefix + save_system::RandomPart();
}

TRandomBits SetTemporaryNameRandom(TRandomBits source) {
    const std::lock_guard<std::mutex> lock(RandomMutex);
    std::swap(RandomSource, source);
    return source;
}

std::string SaveLockFileName(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : target + std::string(LockSuffix);
}

std::string SavePendingFilePrefix(const std::string& fileName) {
    const std::string target = ResolveFileLinks(fileName);
    return target.empty() ? std::string() : target + std::string(PendingSuffix);
}

std::string WritePendingFile(const std::string& fileName, std::string_view bytes, TSaveFailure* failure) {
    const std::string prefix = SavePendingFilePrefix(fileName);
    if (prefix.empty()) {
        if (failure != nullptr) *failure = TSaveFailure{fileName, "Too many levels of symbolic links"};
        return {};
    }
    const std::string name = prefix + CopyTag() + "-" + std::to_string(++PendingCounter);
    return SaveFileBytes(name, bytes, failure) ? name : std::string();
}

std::vector<TPendingFile> ReadPendingFiles(const std::string& fileName, std::size_t maxBytes) {
    const std::string prefix = SavePendingFilePrefix(fileName);
    if (prefix.empty()) return {};
    std::vector<save_system::TFolderEntry> entries;
    for (auto& entry : save_system::FilesStartingWith(prefix)) {
        // A temporary file of a pending file's own save is no pending file yet.
        if (entry.Name.find(TemporarySuffix, prefix.size()) == std::string::npos) entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.ModifiedNs != b.ModifiedNs ? a.ModifiedNs < b.ModifiedNs : a.Name < b.Name;
    });
    std::vector<TPendingFile> files;
    for (const auto& entry : entries) {
        std::string bytes;
        if (ReadFileBytes(entry.Name, maxBytes, bytes) == frRead) files.push_back({entry.Name, std::move(bytes)});
    }
    return files;
}

bool PendingFilesExist(const std::string& fileName) {
    const std::string prefix = SavePendingFilePrefix(fileName);
    if (prefix.empty()) return false;
    for (const auto& entry : save_system::FilesStartingWith(prefix)) {
        if (entry.Name.find(TemporarySuffix, prefix.size()) == std::string::npos) return true;
    }
    return false;
}

void RemovePendingFile(const std::string& name) {
    save_system::RemoveFile(name);
}
