// A private folder for a fuzz target that writes files, on a memory file system where there is one
// since every run writes; removed when the fuzzer exits.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TWorkFolder {
public:
    // `prefix` names the folder (a fuzz target's own), so two targets running at once never share one.
    explicit TWorkFolder(const std::string& prefix) {
        const std::string pattern = prefix + "-XXXXXX";
        FPath = std::filesystem::is_directory("/dev/shm")
                    ? "/dev/shm/" + pattern
                    : (std::filesystem::temp_directory_path() / pattern).string();
        if (::mkdtemp(FPath.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    ~TWorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    std::string File(const char* name) const { return FPath + "/" + name; }

private:
    std::string FPath;
};
