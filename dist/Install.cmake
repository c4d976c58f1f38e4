# Install rules: the program, its manual page, desktop entry, icon and AppStream metadata, laid out
# as a Linux desktop expects them under any prefix. The Debian package (debian/) is made from them.
#
# Everything installs as one component, `brumziki`, so `cmake --install --component brumziki` carries
# exactly these files. The icon's PNGs are committed (tools/make-pictures.sh renders them from the
# window icon's source), so an install needs no picture tools.
include(GNUInstallDirs)

# The program's folder under the prefix: bin/ by default, which is on the PATH of every prefix a
# player installs into (~/.local/bin, /usr/local/bin, /opt/.../bin); Debian's rules for games want
# games/ under /usr, and debian/rules asks for it. The program finds its installed files in the
# share/ beside this folder (it keeps its results in the player's data folder when they are there),
# so the folder is one level below the prefix.
set(BRUM_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
  "Folder of the installed program under the prefix: bin (the default) or games")
if(BRUM_INSTALL_BINDIR MATCHES "/" OR BRUM_INSTALL_BINDIR STREQUAL "" OR BRUM_INSTALL_BINDIR MATCHES "^\\.\\.?$")
  message(FATAL_ERROR "BRUM_INSTALL_BINDIR='${BRUM_INSTALL_BINDIR}': name one folder directly under the prefix (bin, games)")
endif()
if(NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(FATAL_ERROR "CMAKE_INSTALL_DATADIR='${CMAKE_INSTALL_DATADIR}': the program looks for its installed files in share/")
endif()

set(BRUM_INSTALL_COMPONENT brumziki)
set(_brum_dist ${CMAKE_CURRENT_LIST_DIR})

# First of all, the folders the install is about to make are noted for the uninstall target.
file(GLOB_RECURSE _brum_icon_folders LIST_DIRECTORIES true RELATIVE ${_brum_dist}/icons
  ${_brum_dist}/icons/hicolor/*)
list(FILTER _brum_icon_folders INCLUDE REGEX "/apps$")
set(_brum_folders ${BRUM_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6)
foreach(_folder IN LISTS _brum_icon_folders)
  list(APPEND _brum_folders ${CMAKE_INSTALL_DATADIR}/icons/${_folder})
endforeach()
if(BRUM_FONT_LICENSES)
  list(APPEND _brum_folders ${CMAKE_INSTALL_DOCDIR})
endif()
install(CODE "set(BRUM_FOLDERS_RECORD \"${CMAKE_BINARY_DIR}/install_folders_created.txt\")
set(BRUM_FOLDERS \"${_brum_folders}\")
include(\"${_brum_dist}/InstallFolders.cmake\")"
  COMPONENT ${BRUM_INSTALL_COMPONENT})

install(TARGETS brumziki
  RUNTIME DESTINATION ${BRUM_INSTALL_BINDIR}
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(FILES ${_brum_dist}/${BRUM_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(FILES ${_brum_dist}/${BRUM_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(FILES ${_brum_dist}/brumziki.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(DIRECTORY ${_brum_dist}/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  COMPONENT ${BRUM_INSTALL_COMPONENT})
# The licences of the fonts packed into the program, when it packs them, with its documents.
if(BRUM_FONT_LICENSES)
  install(FILES ${BRUM_FONT_LICENSES}
    DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT ${BRUM_INSTALL_COMPONENT})
endif()

# `cmake --build <build folder> --target uninstall` (with the install's DESTDIR, if it had one)
# removes what the last install from this build folder wrote, and the folders it made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${_brum_dist}/Uninstall.cmake
  COMMENT "Removing the installed files and the folders the install made"
  VERBATIM)
