// Lookup of the files compiled into the program, over the table the build generates.
#include "assets/Assets.h"

#include <algorithm>

#include "assets/EmbeddedFile.h"

namespace {

std::span<const TEmbeddedFile> Table() {
    return {EmbeddedFiles, EmbeddedFileCount};
}

} // namespace

std::optional<std::span<const std::uint8_t>> FindAsset(std::string_view name) {
    const auto table = Table();
    // Bisects the table, which the build keeps sorted by Name in byte order, the same order
    // std::string_view's < uses; the lambda compares an entry with the key, as std::lower_bound
    // expects.
    const auto it =
        std::lower_bound(table.begin(), table.end(), name,
                         [](const TEmbeddedFile& file, std::string_view key) { return file.Name < key; });
    // lower_bound stops at the first name not below the key, so a miss still lands on a neighbour:
    // "piece" would land on "piece1.bmp" if that were embedded, hence the equality test.
    if (it == table.end() || it->Name != name) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(it->Data, it->Size);
}

std::vector<std::string_view> AssetNames() {
    std::vector<std::string_view> names;
    names.reserve(EmbeddedFileCount);
    for (const TEmbeddedFile& file : Table()) {
        names.push_back(file.Name);
    }
    return names;
}
