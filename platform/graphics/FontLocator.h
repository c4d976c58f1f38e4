// TFontLocator: one way of finding the face of a font family (fontconfig, or a table of known file
// names and faces packed into the program), behind which TFontEngine does its substitution.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A face found for a family and style: a file to open, or bytes packed into the program.
struct TResolvedFont {
    std::string Family; // the family actually used
    std::string File;   // empty for a packed face
    // A packed face's bytes, which live as long as the program; empty for a file.
    std::span<const std::uint8_t> Data;
    int Index = 0;
    bool Bold = false;   // the face itself is bold (else boldness is synthesised)
    bool Italic = false; // the face itself is italic or oblique
    bool Exact = false;  // the family asked for, or one of its substitutes, was found
    // A stand-in for a display font: a character height is drawn as the cell height.
    bool CellAsCharacterHeight = false;
};

class TFontLocator {
public:
    virtual ~TFontLocator() = default;
    // The face of this very family (names compare without regard to case) in the style asked for,
    // or the nearest style it has; false when this locator knows no such family. Exact is set.
    virtual bool Find(const std::string& family, bool bold, bool italic, TResolvedFont& out) = 0;
    // Some face to draw with when neither the family nor any substitute was found anywhere; false
    // when this locator has none at all. Exact is left false.
    virtual bool Fallback(const std::string& family, bool bold, bool italic, TResolvedFont& out) = 0;
};

using TFontLocators = std::vector<std::unique_ptr<TFontLocator>>;

// The locators the program uses, tried in order, as the build chose them: fontconfig where the build
// uses it, then the faces packed into the program where it packs them. The packed side first looks
// in systemFolders (a platform's own font folders) for the files its table names. Defined once, in
// ProgramFontLocator.cpp.
TFontLocators MakeProgramFontLocators(const std::vector<std::string>& systemFolders = {});
