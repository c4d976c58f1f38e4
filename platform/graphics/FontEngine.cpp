// TFontEngine: lookup with checked substitution over the locators, and the cache of sized faces.
#include "platform/graphics/FontEngine.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>

namespace {

// Each byte is cast to unsigned char before tolower, so non-ASCII bytes are passed safely; the
// lowered name keys the substitution table and every cache, making family names case-insensitive.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

TFontEngine& TFontEngine::Instance() {
    // The engine is built once, on first use, with the program's locators.
    static TFontEngine engine(MakeProgramFontLocators());
    return engine;
}

TFontEngine::TFontEngine(TFontLocators locators) : FLocators(std::move(locators)) {}

TFontEngine::~TFontEngine() = default;

void TFontEngine::UseLocators(TFontLocators locators) {
    // Every cached face, resolution and warning came from the old locators, so all are dropped.
    FFaces.clear();
    FRecent.clear();
    FResolved.clear();
    FWarned.clear();
    FLocators = std::move(locators);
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
    // Resolve warns only when it misses its cache, so the resolutions are dropped too; otherwise a
    // known fallback would never reach the new sink.
    FWarned.clear();
    FResolved.clear();
}

bool TFontEngine::FindExact(const std::string& family, bool bold, bool italic, TResolved& out) {
    std::vector<std::string> candidates = {family};
    for (const std::string& s : Substitutes(family)) {
        candidates.push_back(s);
    }
    // Candidates form the outer loop, so any locator's copy of the family itself wins over the
    // first locator's substitute.
    for (const std::string& candidate : candidates) {
        for (const auto& locator : FLocators) {
            if (locator->Find(candidate, bold, italic, out)) return true;
        }
    }
    return false;
}

bool TFontEngine::FindFallback(const std::string& family, bool bold, bool italic, TResolved& out) {
    for (const auto& locator : FLocators) {
        if (locator->Fallback(family, bold, italic, out)) return true;
    }
    return false;
}

void TFontEngine::Warn(const std::string& family, const TResolved& used) {
    // A duplicate insert returns false, so each family, in any case, is warned about once.
    if (!FWarned.insert(Lower(family)).second) return;
    const std::string message = "font family \"" + family +
                                "\" is not installed, nor a substitute for it; drawing with \"" +
                                used.Family + "\" instead";
    if (FSink) {
        FSink(message);
    } else {
        std::cerr << "brumziki: " << message << '\n';
    }
}

TFontEngine::TResolved TFontEngine::Resolve(const std::string& family, bool bold, bool italic) {
    // A failed lookup throws before anything is stored, so it is retried on every call.
    const auto key = std::make_tuple(Lower(family), bold, italic);
    if (auto it = FResolved.find(key); it != FResolved.end()) return it->second;

    TResolved resolved;
    if (FindExact(family, bold, italic, resolved)) {
        resolved.Exact = true;
    } else {
        if (!FindFallback(family, bold, italic, resolved)) {
            throw std::runtime_error("no font is installed to draw \"" + family + "\"");
        }
        resolved.Exact = false;
        Warn(family, resolved);
    }
    // Only a display family drawn in some other family is affected. Face then turns a negative
    // height positive: "Crystal" drawn as "Play" at -20 is opened with a cell height of 20.
    resolved.CellAsCharacterHeight = IsDisplayFamily(family) && Lower(resolved.Family) != Lower(family);
    FResolved.emplace(key, resolved);
    return resolved;
}

TFontFace& TFontEngine::Face(const TFont& font) {
    const bool bold = font.Style().Contains(fsBold);
    const bool italic = font.Style().Contains(fsItalic);
    // Colour is not in the key, so fonts that differ only in colour share one face.
    TFaceKey key = std::make_tuple(Lower(font.Name()), font.Height(), bold, italic);
    if (auto it = FFaces.find(key); it != FFaces.end()) {
        // Moves the hit to the front, keeping FRecent ordered from most to least recently used.
        FRecent.splice(FRecent.begin(), FRecent, it->second);
        return *it->second->Face;
    }
    const TResolved r = Resolve(font.Name(), bold, italic);
    TFontFace::TSettings settings;
    settings.File = r.File;
    settings.Data = r.Data;
    settings.Index = r.Index;
    settings.Height = font.Height();
    if (r.CellAsCharacterHeight && settings.Height < 0) settings.Height = -settings.Height;
    // A style is synthesised only when it is requested and the resolved file lacks it.
    settings.SyntheticBold = bold && !r.Bold;
    settings.SyntheticItalic = italic && !r.Italic;
    // Made before anything is released, so a face that cannot be opened leaves the cache as it was.
    auto face = std::make_unique<TFontFace>(settings);
    FRecent.push_front(TFaceEntry{key, std::move(face)});
    FFaces.emplace(std::move(key), FRecent.begin());
    // The least recently used face is evicted, never the new one at the front; a reference
    // returned earlier lasts only while its face stays cached.
    if (FRecent.size() > FaceCapacity) {
        FFaces.erase(FRecent.back().Key);
        FRecent.pop_back();
    }
    return *FRecent.front().Face;
}
