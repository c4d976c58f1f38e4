# Install rules and the Debian package: the program, its desktop entry, its icon and its AppStream
# metadata, laid out as a Linux desktop expects them under any prefix.
#
# Everything installs as one component, `brumziki`, so `cmake --install --component brumziki` and the
# package carry exactly these files. The icon's PNGs are committed (tools/make-pictures.sh renders
# them from the window icon's source), so an install needs no picture tools.
include(GNUInstallDirs)

set(BRUM_APP_ID io.github.brumziki.Brumziki)
set(BRUM_INSTALL_COMPONENT brumziki)
set(_brum_dist ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS brumziki
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(FILES ${_brum_dist}/${BRUM_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(FILES ${_brum_dist}/${BRUM_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT ${BRUM_INSTALL_COMPONENT})
install(DIRECTORY ${_brum_dist}/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  COMPONENT ${BRUM_INSTALL_COMPONENT})

# The fonts the game asks fontconfig for at run time are the fonts-* packages of the run list in
# tools/deps.sh (its first `packages=(...)`); reading them from there keeps one list for both.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/tools/deps.sh _brum_deps_script)
string(REGEX MATCH "packages=\\(([^)]*)\\)" _brum_run_packages "${_brum_deps_script}")
string(REGEX MATCHALL "fonts-[a-z0-9.+-]+" _brum_font_packages "${CMAKE_MATCH_1}")
if(NOT _brum_font_packages)
  message(FATAL_ERROR "dist/Install.cmake: no fonts-* package in the run list of tools/deps.sh")
endif()
list(JOIN _brum_font_packages ", " _brum_font_depends)

# The Debian package (`cpack -G DEB` in the build folder): library dependencies come from the
# libraries the binary links (dpkg-shlibdeps, from dpkg-dev), the fonts from the list above.
set(CPACK_PACKAGE_NAME brumziki)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brumziki team")
set(CPACK_PACKAGE_CONTACT "Brumziki team <team@brumziki.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game against the clock / головоломка на время")
# Lines of the long description stay under 80 columns, as Debian's tools show them unwrapped.
set(CPACK_PACKAGE_DESCRIPTION
  "A board of 15 x 10 pieces of five kinds. Click a piece to select the group
of same-kind pieces joined to it, double-click to remove it; the pieces above
fall and empty columns close toward the centre. Clear the board within 180
seconds. The eight best results are kept in a hall of fame. The game's
interface is in Russian.

Поле 15 x 10 брумзиков пяти видов. Щелчок выделяет группу соседних
брумзиков одного вида, двойной щелчок убирает её; брумзики сверху падают,
пустые столбцы сдвигаются к центру. Очистите поле за 180 секунд. Восемь
лучших результатов хранятся в зале славы.")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL ${BRUM_INSTALL_COMPONENT})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_brum_font_depends}")
include(CPack)
