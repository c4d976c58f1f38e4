# The Windows packages, made by the target windows_packages (tools/windows.sh --package):
#   brumziki-<version>-windows.zip   the portable program: unpacked anywhere it keeps its results
#                                    beside itself
#   brumziki-<version>-installer.exe the installer (NSIS): the program under Program Files, a Start
#                                    menu entry and an uninstaller among the installed apps; silent
#                                    with /S. The installed program keeps results in %APPDATA%.
# Both carry the program, its licence, the fonts' licences and a short read-me.
set(_brum_windows ${CMAKE_CURRENT_LIST_DIR})
set(_stage ${CMAKE_BINARY_DIR}/package/brumziki-${PROJECT_VERSION}-windows)
set(_zip ${CMAKE_BINARY_DIR}/brumziki-${PROJECT_VERSION}-windows.zip)
set(_setup ${CMAKE_BINARY_DIR}/brumziki-${PROJECT_VERSION}-installer.exe)
set(BRUM_WINDOWS_ZIP ${_zip})
set(BRUM_WINDOWS_INSTALLER ${_setup})

find_program(BRUM_ZIP zip)
find_program(BRUM_MAKENSIS makensis)
if(NOT BRUM_ZIP OR NOT BRUM_MAKENSIS)
  message(STATUS "zip or makensis missing: no Windows packages (tools/deps.sh test installs them)")
  return()
endif()

# The files beside the program: text files with Windows' line ends, so Notepad shows them right.
set(_texts
  "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt"
  "${_brum_windows}/ReadMe.txt|ReadMe.txt")
foreach(_licence IN LISTS BRUM_FONT_LICENSES) # the packed fonts' licences (cmake/BrumFonts.cmake)
  get_filename_component(_name ${_licence} NAME)
  list(APPEND _texts "${_licence}|Licences/${_name}")
endforeach()
set(_stage_commands)
set(_stage_depends)
foreach(_entry IN LISTS _texts)
  string(REPLACE "|" ";" _pair "${_entry}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  list(APPEND _stage_commands COMMAND ${CMAKE_COMMAND} -DIN=${_from} -DOUT=${_stage}/${_to}
       -P ${_brum_windows}/CrLf.cmake)
  list(APPEND _stage_depends ${_from})
endforeach()

add_custom_command(
  OUTPUT ${_zip} ${_setup}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage} ${_zip} ${_setup}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/Licences
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:brumziki> ${_stage}/brumziki.exe
  ${_stage_commands}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
          ${BRUM_ZIP} -q -X -r ${_zip} brumziki-${PROJECT_VERSION}-windows
  COMMAND ${BRUM_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION} -DSTAGE=${_stage}
          -DOUTFILE=${_setup} -DUNINSTALLER=${BRUM_WINDOWS_UNINSTALLER} -DICON=${_brum_windows}/brumziki.ico ${_brum_windows}/installer.nsi
  DEPENDS brumziki ${_stage_depends} ${_brum_windows}/installer.nsi ${_brum_windows}/CrLf.cmake
          ${_brum_windows}/brumziki.ico
  COMMENT "Making the portable zip and the installer"
  VERBATIM)
# Made by every Windows build (a few seconds), so the tests' build checks its packages too.
add_custom_target(windows_packages ALL DEPENDS ${_zip} ${_setup})
