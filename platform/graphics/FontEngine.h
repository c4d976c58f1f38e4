// TFontEngine: finds fonts by family name through its locators, with substitution, and keeps the
// sized faces most recently used.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/FontLocator.h"

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// A family is looked for under its own name first, then under its substitutes in order
// ("Arial Cyr" -> Arial -> Liberation Sans, "Crystal" -> Play), each name through every locator in
// turn. When neither the name nor a substitute is found, the fallback of the first locator that has
// one is used, and one warning per family goes to the warning sink (standard error unless replaced).
//
// Liberation Sans has Arial's metrics and is used as it is. The windows' boxes for the display font
// "Crystal" are hardly taller than its character height (33 pixels for -32), while an ordinary face
// at that character height has a cell (ascent plus descent) about a sixth taller, and wider text.
// So whatever stands in for "Crystal" is drawn with its cell at the character height asked for (-32
// draws Play with a 32-pixel cell): every text, accents and tails included, fits those boxes.
class TFontEngine {
public:
    using TResolved = TResolvedFont;

    // The program's engine, with the locators the build chose (MakeProgramFontLocators()).
    static TFontEngine& Instance();
    // An engine of its own over the locators given, tried in order (tests compare locators so).
    explicit TFontEngine(TFontLocators locators);
    ~TFontEngine();
    // Replaces the locators, forgetting every face and answer found so far; no face may be held
    // across the call. A platform that knows its font folders only once it runs passes them so:
    // UseLocators(MakeProgramFontLocators({folder})), before the first text is measured.
    void UseLocators(TFontLocators locators);

    // Throws std::runtime_error when no locator has any font to draw the family with.
    TResolved Resolve(const std::string& family, bool bold, bool italic);
    // The face for a font's name, height and style. Faces are kept for the fonts used most
    // recently, up to FaceCapacity of them; asking for one more releases the face used least
    // recently. A reference therefore stays valid while fewer than FaceCapacity other faces have
    // been made since it was last asked for: callers ask for the face at each drawing or measuring
    // call and never keep it between calls.
    TFontFace& Face(const TFont& font);

    // Far more faces than a running game uses, so a game never releases one, while fonts named
    // by arbitrary form descriptions cannot make the cache grow without bound.
    static constexpr std::size_t FaceCapacity = 32;
    // How many faces are held now.
    std::size_t FaceCount() const { return FFaces.size(); }

    // The substitutes tried after the family itself, in order.
    static std::vector<std::string> Substitutes(const std::string& family);
    // Whether the family is a display font whose stand-ins take a character height as their cell.
    static bool IsDisplayFamily(const std::string& family);

    using TWarningSink = std::function<void(const std::string&)>;
    // Replaces where warnings go (tests); an empty sink restores standard error. Also forgets which
    // families were warned about.
    void SetWarningSink(TWarningSink sink);

    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

private:
    bool FindExact(const std::string& family, bool bold, bool italic, TResolved& out);
    bool FindFallback(const std::string& family, bool bold, bool italic, TResolved& out);
    void Warn(const std::string& family, const TResolved& used);

    TFontLocators FLocators;
    TWarningSink FSink;
    std::set<std::string> FWarned;
    std::map<std::tuple<std::string, bool, bool>, TResolved> FResolved;

    using TFaceKey = std::tuple<std::string, int, bool, bool>;
    struct TFaceEntry {
        TFaceKey Key;
        std::unique_ptr<TFontFace> Face;
    };
    // Most recently used first; FFaces finds a key's place in the list.
    std::list<TFaceEntry> FRecent;
    std::map<TFaceKey, std::list<TFaceEntry>::iterator> FFaces;
};
