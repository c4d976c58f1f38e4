// TTableFontLocator: finds a family's face without fontconfig, from a table of the families the forms
// name: the platform's own font files first, else the stand-ins packed into the program.
#pragma once

#include "platform/graphics/FontLocator.h"
#include "platform/graphics/PackedFonts.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TTableFontLocator : public TFontLocator {
public:
    // A row of the table. Both arrays are indexed by style (regular, bold, italic, bold italic); an
    // empty name means no such face. The system files are looked for in the folders given; the
    // packed names are looked for among the packed fonts.
    struct TFamilyFiles {
        std::string_view Family;
        std::array<std::string_view, 4> SystemFiles;
        std::array<std::string_view, 4> PackedFiles;
    };
    static std::span<const TFamilyFiles> Table();
    // What an unknown family is drawn with.
    static constexpr std::string_view FallbackFamily = "Liberation Sans";

    // systemFolders: the platform's font folders, searched in order (none on Linux and in the
    // browser); packed: the fonts packed into the program (PackedFonts(), or none).
    TTableFontLocator(std::vector<std::string> systemFolders, std::span<const TPackedFont> packed);

    // A system file counts only when the face in it calls itself by the family of its row, so a
    // file of the expected name that holds another font is passed over. Styles are tried from the
    // one asked for to the nearest ones; in each, a system file is preferred to a packed face, so a
    // real bold face packed is used before a regular system face is emboldened.
    bool Find(const std::string& family, bool bold, bool italic, TResolvedFont& out) override;
    bool Fallback(const std::string& family, bool bold, bool italic, TResolvedFont& out) override;

private:
    bool FindSystemFile(const TFamilyFiles& row, int style, TResolvedFont& out) const;
    bool FindPacked(const TFamilyFiles& row, int style, TResolvedFont& out) const;

    std::vector<std::string> FSystemFolders;
    std::span<const TPackedFont> FPacked;
};
