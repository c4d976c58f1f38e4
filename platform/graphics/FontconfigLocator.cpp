// TFontconfigLocator: a family's face as fontconfig matches it, with the check of the family it
// answers with.
#include "platform/graphics/FontconfigLocator.h"

#include <fontconfig/fontconfig.h>

#include <stdexcept>

TFontconfigLocator::TFontconfigLocator() : FConfig(FcInitLoadConfigAndFonts()) {
    if (FConfig == nullptr) throw std::runtime_error("fontconfig cannot start");
}

// Releases the program's configuration, and the font caches only it held, at exit, so leak checkers
// see nothing of ours left behind. fontconfig's process-wide state (FcFini) is left alone: other
// libraries in the process may still hold it. SDL's window decorations on Wayland draw their titles
// through pango, which keeps fontconfig's caches for the life of the process, and tearing them down
// under it fails fontconfig's own assertion at exit.
TFontconfigLocator::~TFontconfigLocator() {
    FcConfigDestroy(FConfig);
}

bool TFontconfigLocator::Find(const std::string& family, bool bold, bool italic, TResolvedFont& out) {
    TResolvedFont r;
    if (!Match(family, bold, italic, r) || !r.Exact) return false;
    out = r;
    return true;
}

bool TFontconfigLocator::Fallback(const std::string& family, bool bold, bool italic, TResolvedFont& out) {
    TResolvedFont r;
    if (!Match(family, bold, italic, r)) return false;
    r.Exact = false;
    out = r;
    return true;
}

bool TFontconfigLocator::Match(const std::string& family, bool bold, bool italic, TResolvedFont& out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(FConfig, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;

    bool sameFamily = false;
    FcChar8* value = nullptr;
    std::string first;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (i == 0) first = reinterpret_cast<const char*>(value);
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            sameFamily = true;
        }
    }
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // fontconfig's own configuration may fake a missing style (a slant matrix, emboldening) and then
    // reports the faked style; what counts here is what the face itself has.
    FcMatrix* matrix = nullptr;
    FcBool embolden = FcFalse;
    const bool fakedSlant = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    if (hasFile) {
        out.Family = sameFamily ? family : first;
        out.File = reinterpret_cast<const char*>(file);
        out.Data = {};
        out.Index = index;
        out.Bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
        out.Italic = slant != FC_SLANT_ROMAN && !fakedSlant;
        out.Exact = sameFamily;
    }
    FcPatternDestroy(match);
    return hasFile;
}
