// The program's choice of font locators, made by the build: BRUM_FONTCONFIG (fontconfig finds the
// installed fonts) and BRUM_PACK_FONTS (the stand-ins are packed into the program).
#include "platform/graphics/FontLocator.h"

#if BRUM_FONTCONFIG
#include "platform/graphics/FontconfigLocator.h"
#endif
#if BRUM_PACK_FONTS
#include "platform/graphics/PackedFonts.h"
#include "platform/graphics/TableFontLocator.h"
#endif

#if !BRUM_FONTCONFIG && !BRUM_PACK_FONTS
#error "a build without fontconfig must pack the fonts"
#endif

// With both, fontconfig answers first, and the packed faces stand in for a family the forms name where
// the machine has neither it nor its substitutes; an unknown family still gets fontconfig's fallback.
TFontLocators MakeProgramFontLocators([[maybe_unused]] const std::vector<std::string>& systemFolders) {
    TFontLocators locators;
#if BRUM_FONTCONFIG
    locators.push_back(std::make_unique<TFontconfigLocator>());
#endif
#if BRUM_PACK_FONTS
    locators.push_back(std::make_unique<TTableFontLocator>(systemFolders, PackedFonts()));
#endif
    return locators;
}
