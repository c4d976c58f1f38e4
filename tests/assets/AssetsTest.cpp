// The embedding: every file of assets/ that the program uses is inside it, byte for byte, by name.
#include "assets/Assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path AssetsDir{BRUM_ASSETS_DIR};

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector, which
// the byte comparison then reports as a mismatch.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files a player's program needs: everything but the editable sources and the build's own files.
bool IsShipped(const fs::path& relative) {
    // A path counts as shipped unless it starts with "sources/", is a CMakeLists.txt, has a
    // source, cmake or markdown extension, or its name begins with '.'.
    const std::string name = relative.generic_string();
    const std::string ext = relative.extension().string();
    return name.rfind("sources/", 0) != 0 && relative.filename() != "CMakeLists.txt" && ext != ".h" &&
           ext != ".cpp" && ext != ".cmake" && ext != ".md" && relative.filename().string()[0] != '.';
}

} // namespace

TEST(AssetsTest, EveryShippedFileIsEmbeddedByteForByte) {
    std::set<std::string> onDisk;
    for (const auto& entry : fs::recursive_directory_iterator(AssetsDir)) {
        const fs::path relative = fs::relative(entry.path(), AssetsDir);
        if (entry.is_regular_file() && IsShipped(relative)) {
            onDisk.insert(relative.generic_string());
        }
    }
    // Without this, a wrong assets folder would give an empty set and the comparisons below would
    // pass.
    ASSERT_FALSE(onDisk.empty());

    const std::vector<std::string_view> names = AssetNames();
    // Set equality fails both for a shipped file missing from the embedding and for an embedded
    // name with no file on disk.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), onDisk);
    for (const std::string& name : onDisk) {
        const auto bytes = FindAsset(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        const std::vector<std::uint8_t> expected = ReadFile(AssetsDir / name);
        EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), expected.begin(), expected.end())) << name;
    }
}

TEST(AssetsTest, NamesAreInByteOrderAndEachIsFound) {
    const std::vector<std::string_view> names = AssetNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // On a sorted list, no equal neighbours means no duplicate names.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (std::string_view name : names) {
        const auto bytes = FindAsset(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        EXPECT_FALSE(bytes->empty()) << name;
    }
}

TEST(AssetsTest, OnlyExactNamesAreFound) {
    // Near misses (cut extension, spaces, other case, "./" prefix, excluded files): the lookup
    // must neither trim, fold case nor normalise paths.
    for (const char* name : {"", "nosuch.bmp", "piece1.bm", "piece1.bmp ", " piece1.bmp", "PIECE1.BMP",
                             "./piece1.bmp", "sources/figure1.svg", "CMakeLists.txt", "Assets.cpp"}) {
        EXPECT_FALSE(FindAsset(name).has_value()) << '"' << name << '"';
    }
    // Shows the exact name is found, so the misses above fail by their spelling alone.
    EXPECT_TRUE(FindAsset("piece1.bmp").has_value());
}
