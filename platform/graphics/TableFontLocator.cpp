// TTableFontLocator: the table of known font files and the packed stand-ins, searched style by style.
#include "platform/graphics/TableFontLocator.h"

#include "platform/graphics/FontFace.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

using TFamilyFiles = TTableFontLocator::TFamilyFiles;

// The files Windows installs for Arial (which has Cyrillic), the files other installs of the
// stand-ins carry, and the stand-ins packed, under the names Debian's packages give them. "Crystal" has no
// file name that every system shares; a file of this name is used where the face in it is that family.
constexpr TFamilyFiles FamilyTable[] = {
    {"Arial", {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}, {}},
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"},
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "", "LiberationSans-BoldItalic.ttf"}},
    {"Crystal", {"crystal.ttf", "", "", ""}, {}},
    {"Play", {"Play-Regular.ttf", "Play-Bold.ttf", "", ""}, {"Play-Regular.otf", "Play-Bold.otf", "", ""}},
};

// Styles are numbered regular 0, bold 1, italic 2, bold italic 3. A missing style is stood in for by
// the nearest face the family has: first the faces the engine can make the style from by emboldening
// or slanting, the one needing less of that first, then the others.
constexpr std::array<std::array<int, 4>, 4> NearestStyles = {{
    {0, 1, 2, 3},
    {1, 0, 3, 2},
    {2, 0, 3, 1},
    {3, 1, 2, 0},
}};

int StyleIndex(bool bold, bool italic) {
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const TFamilyFiles* Row(std::string_view family) {
    for (const TFamilyFiles& row : FamilyTable) {
        if (SameName(row.Family, family)) return &row;
    }
    return nullptr;
}

// A face of the row's family, found: its own style as the face says it; where it is, the caller's.
TResolvedFont FoundFace(const TTableFontLocator::TFamilyFiles& row, const TFaceInfo& info) {
    TResolvedFont found;
    found.Family = std::string(row.Family);
    found.Bold = info.Bold;
    found.Italic = info.Italic;
    found.Exact = true;
    return found;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += name;
    return path;
}

} // namespace

std::span<const TFamilyFiles> TTableFontLocator::Table() {
    return FamilyTable;
}

TTableFontLocator::TTableFontLocator(std::vector<std::string> systemFolders,
                                     std::span<const TPackedFont> packed)
    : FSystemFolders(std::move(systemFolders)), FPacked(packed) {}

bool TTableFontLocator::Find(const std::string& family, bool bold, bool italic, TResolvedFont& out) {
    const TFamilyFiles* row = Row(family);
    if (row == nullptr) return false;
    for (const int style : NearestStyles[static_cast<std::size_t>(StyleIndex(bold, italic))]) {
        if (FindSystemFile(*row, style, out) || FindPacked(*row, style, out)) return true;
    }
    return false;
}

bool TTableFontLocator::Fallback(const std::string& /*family*/, bool bold, bool italic, TResolvedFont& out) {
    if (!Find(std::string(FallbackFamily), bold, italic, out)) return false;
    out.Exact = false;
    return true;
}

bool TTableFontLocator::FindSystemFile(const TFamilyFiles& row, int style, TResolvedFont& out) const {
    const std::string_view name = row.SystemFiles[static_cast<std::size_t>(style)];
    if (name.empty()) return false;
    for (const std::string& folder : FSystemFolders) {
        const std::string path = Join(folder, name);
        const std::optional<TFaceInfo> info = ReadFaceInfo(path, {});
        if (!info || !SameName(info->Family, row.Family)) continue;
        out = FoundFace(row, *info);
        out.File = path;
        return true;
    }
    return false;
}

bool TTableFontLocator::FindPacked(const TFamilyFiles& row, int style, TResolvedFont& out) const {
    const std::string_view name = row.PackedFiles[static_cast<std::size_t>(style)];
    if (name.empty()) return false;
    const auto packed =
        std::find_if(FPacked.begin(), FPacked.end(), [&](const TPackedFont& p) { return p.Name == name; });
    if (packed == FPacked.end()) return false;
    const std::span<const std::uint8_t> data(packed->Data, packed->Size);
    const std::optional<TFaceInfo> info = ReadFaceInfo({}, data);
    if (!info) return false;
    out = FoundFace(row, *info);
    out.Data = data;
    return true;
}
