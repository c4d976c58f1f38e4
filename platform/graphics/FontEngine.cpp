// TFontEngine: fontconfig lookup with checked substitution, and the cache of sized faces.
#include "platform/graphics/FontEngine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

TFontEngine& TFontEngine::Instance() {
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : FConfig(FcInitLoadConfigAndFonts()) {
    if (FConfig == nullptr) throw std::runtime_error("fontconfig cannot start");
}

// Releases the program's configuration, and the font caches only it held, at exit, so leak checkers
// see nothing of ours left behind. fontconfig's process-wide state (FcFini) is left alone: other
// libraries in the process may still hold it. SDL's window decorations on Wayland draw their titles
// through pango, which keeps fontconfig's caches for the life of the process, and tearing them down
// under it fails fontconfig's own assertion at exit.
TFontEngine::~TFontEngine() {
    FcConfigDestroy(FConfig);
}

std::vector<std::string> TFontEngine::Substitutes(const std::string& family) {
    const std::string name = Lower(family);
    if (name == "arial cyr") return {"Arial", "Liberation Sans"};
    if (name == "arial") return {"Liberation Sans"};
    if (name == "crystal") return {"Play"};
    return {};
}

bool TFontEngine::IsDisplayFamily(const std::string& family) {
    return Lower(family) == "crystal";
}

void TFontEngine::SetWarningSink(TWarningSink sink) {
    FSink = std::move(sink);
    FWarned.clear();
    FResolved.clear();
}

bool TFontEngine::Match(const std::string& family, bool bold, bool italic, TResolved& out) {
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
        out.Index = index;
        out.Bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
        out.Italic = slant != FC_SLANT_ROMAN && !fakedSlant;
        out.Exact = sameFamily;
    }
    FcPatternDestroy(match);
    return hasFile;
}

TFontEngine::TResolved TFontEngine::Resolve(const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(Lower(family), bold, italic);
    if (auto it = FResolved.find(key); it != FResolved.end()) return it->second;

    TResolved resolved;
    std::vector<std::string> candidates = {family};
    for (const std::string& s : Substitutes(family)) {
        candidates.push_back(s);
    }
    bool found = false;
    for (const std::string& candidate : candidates) {
        TResolved r;
        if (Match(candidate, bold, italic, r) && r.Exact) {
            resolved = r;
            found = true;
            break;
        }
    }
    if (!found) {
        if (!Match(family, bold, italic, resolved)) {
            throw std::runtime_error("no font is installed to draw \"" + family + "\"");
        }
        resolved.Exact = false;
        if (FWarned.insert(Lower(family)).second) {
            const std::string message = "font family \"" + family +
                                        "\" is not installed, nor a substitute for it; drawing with \"" +
                                        resolved.Family + "\" instead";
            if (FSink) {
                FSink(message);
            } else {
                std::cerr << "brumziki: " << message << '\n';
            }
        }
    }
    resolved.CellAsCharacterHeight = IsDisplayFamily(family) && Lower(resolved.Family) != Lower(family);
    FResolved.emplace(key, resolved);
    return resolved;
}

TFontFace& TFontEngine::Face(const TFont& font) {
    const bool bold = font.Style().Contains(fsBold);
    const bool italic = font.Style().Contains(fsItalic);
    TFaceKey key = std::make_tuple(Lower(font.Name()), font.Height(), bold, italic);
    if (auto it = FFaces.find(key); it != FFaces.end()) {
        FRecent.splice(FRecent.begin(), FRecent, it->second);
        return *it->second->Face;
    }
    const TResolved r = Resolve(font.Name(), bold, italic);
    TFontFace::TSettings settings;
    settings.File = r.File;
    settings.Index = r.Index;
    settings.Height = font.Height();
    if (r.CellAsCharacterHeight && settings.Height < 0) settings.Height = -settings.Height;
    settings.SyntheticBold = bold && !r.Bold;
    settings.SyntheticItalic = italic && !r.Italic;
    // Made before anything is released, so a face that cannot be opened leaves the cache as it was.
    auto face = std::make_unique<TFontFace>(settings);
    FRecent.push_front(TFaceEntry{key, std::move(face)});
    FFaces.emplace(std::move(key), FRecent.begin());
    if (FRecent.size() > FaceCapacity) {
        FFaces.erase(FRecent.back().Key);
        FRecent.pop_back();
    }
    return *FRecent.front().Face;
}
