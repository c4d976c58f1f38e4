// TFontEngine: finds installed fonts by family name through fontconfig and keeps the sized faces
// most recently used.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/FontFace.h"

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

// A family is looked for under its own name first, then under its substitutes in order
// ("Arial Cyr" -> Arial -> Liberation Sans, "Crystal" -> Play). fontconfig always answers with
// some font, so an answer counts only when its family is the one asked for. When neither the name
// nor a substitute is installed, whatever fontconfig offers for the name is used and one warning
// per family goes to the warning sink (standard error unless replaced).
//
// Liberation Sans has Arial's metrics and is used as it is. The windows' boxes for the display font
// "Crystal" are hardly taller than its character height (33 pixels for -32), while an ordinary face
// at that character height has a cell (ascent plus descent) about a sixth taller, and wider text.
// So whatever stands in for "Crystal" is drawn with its cell at the character height asked for (-32
// draws Play with a 32-pixel cell): every text, accents and tails included, fits those boxes.
// fontconfig's configuration (FcConfig), declared by the name fontconfig gives it so its header stays
// out of ours.
struct _FcConfig; // NOLINT(bugprone-reserved-identifier)

class TFontEngine {
public:
    struct TResolved {
        std::string Family; // the family actually used
        std::string File;
        int Index = 0;
        bool Bold = false;   // the face itself is bold (else boldness is synthesised)
        bool Italic = false; // the face itself is italic or oblique
        bool Exact = false;  // the family asked for, or one of its substitutes, was found
        // A stand-in for a display font: a character height is drawn as the cell height.
        bool CellAsCharacterHeight = false;
    };

    static TFontEngine& Instance();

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
    TFontEngine();
    ~TFontEngine();
    bool Match(const std::string& family, bool bold, bool italic, TResolved& out);

    // The program's own configuration of fontconfig, not the process-wide default one that other
    // libraries in the process may share.
    _FcConfig* FConfig = nullptr;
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
