// Test helpers for file and locale work: a private temporary folder, a file's bytes and kind, and
// scoped locale and environment settings.
#pragma once

#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TTempFolder {
public:
    TTempFolder() {
#ifdef _WIN32
        // No mkdtemp on Windows: a random name, made only where nothing stands yet.
        std::random_device random;
        for (int attempt = 0; FPath.empty(); ++attempt) {
            if (attempt == 100) throw std::runtime_error("no temporary folder could be made");
            const auto path =
                std::filesystem::temp_directory_path() / ("brum-results-" + std::to_string(random()));
            if (std::filesystem::create_directory(path)) FPath = path;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "brum-results-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
#endif
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    std::string File(const std::string& name) const {
        return (FPath / name).string();
    }
    const std::filesystem::path& Path() const {
        return FPath;
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FPath)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path FPath;
};

inline void WriteBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What stands at a name: its own kind (a link is a link) and, where it leads to a regular file,
// that file's bytes (read even where its owner took away the permission to).
struct TFileSnapshot {
    std::filesystem::file_type Type = std::filesystem::file_type::none;
    std::optional<std::string> Bytes;
    friend bool operator==(const TFileSnapshot&, const TFileSnapshot&) = default;
};

inline void PrintTo(const TFileSnapshot& snapshot, std::ostream* os) {
    *os << "type " << static_cast<int>(snapshot.Type);
    if (snapshot.Bytes) {
        *os << ", " << snapshot.Bytes->size()
            << " bytes: " << ::testing::PrintToString(snapshot.Bytes->substr(0, 80));
    }
}

inline TFileSnapshot SnapshotOf(const std::string& name) {
    namespace fs = std::filesystem;
    TFileSnapshot snapshot{fs::symlink_status(name).type(), std::nullopt};
    std::error_code error;
    if (fs::is_regular_file(name, error)) {
        const auto permissions = fs::status(name).permissions();
        fs::permissions(name, permissions | fs::perms::owner_read);
        snapshot.Bytes = ReadBytes(name);
        fs::permissions(name, permissions);
    }
    return snapshot;
}

// Sets an environment variable, or removes it (given null).
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    // UTF-8 both, as the program's own names are; an empty value removes the variable.
    const auto wide = [](const char* text) {
        return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text))).wstring();
    };
    ::_wputenv_s(wide(name).c_str(), value != nullptr ? wide(value).c_str() : L"");
#else
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

// Sets LC_ALL for the scope, the way a user's regional settings reach the program, and puts the
// earlier value back.
class TScopedLocale {
public:
    explicit TScopedLocale(const char* name) {
        if (const char* old = std::getenv("LC_ALL")) FOld = old;
        SetEnvironment("LC_ALL", name);
    }
    TScopedLocale(const TScopedLocale&) = delete;
    TScopedLocale& operator=(const TScopedLocale&) = delete;
    ~TScopedLocale() { SetEnvironment("LC_ALL", FOld ? FOld->c_str() : nullptr); }

private:
    std::optional<std::string> FOld;
};

// Sets (or, given null, removes) an environment variable for the scope, and puts it back.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        SetEnvironment(name, value);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;
    ~TScopedEnv() { SetEnvironment(FName.c_str(), FOld ? FOld->c_str() : nullptr); }

private:
    std::string FName;
    std::optional<std::string> FOld;
};

#ifndef _WIN32
// The Russian locale the date tests need; tools/deps.sh generates it on a fresh machine. (Windows
// takes the regional format from the user's settings alone: its date tests are its own.)
inline bool RussianLocaleInstalled() {
    const locale_t locale = ::newlocale(LC_TIME_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    ::freelocale(locale);
    return true;
}
#endif
