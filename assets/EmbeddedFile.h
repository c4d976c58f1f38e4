// The table of embedded files that the build generates and the asset lookup searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TEmbeddedFile {
    std::string_view Name; // path relative to assets/, with '/' between folders
    const std::uint8_t* Data;
    std::size_t Size;
};

// Sorted by Name (byte order), so a lookup can bisect.
extern const TEmbeddedFile EmbeddedFiles[];
extern const std::size_t EmbeddedFileCount;
