# Where the program's fonts come from. With fontconfig (Linux) the installed fonts are found by family
# name. Without it (Windows, the browser), or when asked, the stand-ins the forms need are packed into
# the program from Debian's font packages: Liberation Sans for "Arial Cyr" (regular, bold, bold
# italic) and Play for "Crystal" (regular, bold), the very files fontconfig gives the Linux build, so
# every build draws the same text: Play's OpenType files, newer than its TrueType ones and a few
# pixels narrower in a line. Their licences then travel with the program.
#
# Sets, for the folders below and the packaging:
#   BRUM_PACKING_FONTS     whether this build packs the fonts
#   BRUM_PACKED_FONT_FILES the font files packed (also built for the tests of the packed side)
#   BRUM_FONT_LICENSES     the licence texts that go beside a program that packs them, already named
#                          as they are shipped; copy them next to the program or into its package
if(WIN32 OR EMSCRIPTEN)
  set(_brumFontconfigDefault OFF)
else()
  set(_brumFontconfigDefault ON)
endif()
option(BRUM_FONTCONFIG "Find installed fonts through fontconfig (off: implies BRUM_PACK_FONTS)" ${_brumFontconfigDefault})
option(BRUM_PACK_FONTS "Pack the stand-in fonts into the program" OFF)
if(BRUM_PACK_FONTS OR NOT BRUM_FONTCONFIG)
  set(BRUM_PACKING_FONTS ON)
else()
  set(BRUM_PACKING_FONTS OFF)
endif()

# Debian's packages and the files of theirs that are packed: each package's font folder, the files,
# and its copyright file, which holds the licence texts.
set(_brumFontPackages fonts-liberation2 fonts-play)
set(_brumFontFolder_fonts-liberation2 /usr/share/fonts/truetype/liberation2)
set(_brumFontFiles_fonts-liberation2
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-BoldItalic.ttf)
set(_brumFontFolder_fonts-play /usr/share/fonts/opentype/play)
set(_brumFontFiles_fonts-play Play-Regular.otf Play-Bold.otf)

set(BRUM_PACKED_FONT_FILES)
set(BRUM_FONT_LICENSES)
if(BRUM_PACKING_FONTS OR BRUM_TESTS)
  foreach(_package IN LISTS _brumFontPackages)
    foreach(_file IN LISTS _brumFontFiles_${_package})
      set(_path ${_brumFontFolder_${_package}}/${_file})
      if(NOT EXISTS ${_path})
        message(FATAL_ERROR "${_path} is missing: install Debian's ${_package} (bash tools/deps.sh)")
      endif()
      list(APPEND BRUM_PACKED_FONT_FILES ${_path})
    endforeach()
    set(_copyright /usr/share/doc/${_package}/copyright)
    if(NOT EXISTS ${_copyright})
      message(FATAL_ERROR "${_copyright} is missing: install Debian's ${_package} (bash tools/deps.sh)")
    endif()
    # Copied into the build at configure time under the name it is shipped as.
    set(_licence ${CMAKE_BINARY_DIR}/font-licences/${_package}-LICENSE.txt)
    configure_file(${_copyright} ${_licence} COPYONLY)
    list(APPEND BRUM_FONT_LICENSES ${_licence})
  endforeach()
endif()
if(NOT BRUM_PACKING_FONTS)
  set(BRUM_FONT_LICENSES)
endif()
