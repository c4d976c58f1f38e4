# The page: index.html (from shell.html), index.js and index.wasm in site/ of the build folder,
# beside the favicon and the packed fonts' licences. Modal loops sleep through Asyncify, whose only imports of ours are the loop's
# wait and the results' lock.
set(BRUM_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(brumziki ${CMAKE_CURRENT_LIST_DIR}/WebMain.cpp)
target_link_libraries(brumziki PRIVATE brum_view brum_web)
set_target_properties(brumziki PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${BRUM_SITE_DIR})
target_link_options(brumziki PRIVATE
  -sASYNCIFY
  "SHELL:-sASYNCIFY_IMPORTS=['brum_web_wait','brum_storage_lock']"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sINITIAL_MEMORY=16MB
  -sENVIRONMENT=web
  -sEXIT_RUNTIME
  -sDISABLE_EXCEPTION_CATCHING=0
  # The page stays as written (Debian's emscripten cannot call its HTML minifier).
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/shell.html")
set_property(TARGET brumziki APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/shell.html)
# The favicon, and the licences of the fonts packed into the program beside it.
add_custom_command(TARGET brumziki POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${PROJECT_SOURCE_DIR}/dist/icons/hicolor/64x64/apps/${BRUM_APP_ID}.png ${BRUM_SITE_DIR}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRUM_FONT_LICENSES} ${BRUM_SITE_DIR}
  VERBATIM)
