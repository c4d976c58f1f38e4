# brum_forms: the stored form descriptions: the class registry, the reader and the writer.
add_library(brum_forms STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClassRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardClasses.cpp)
target_link_libraries(brum_forms PUBLIC brum_ui brum_assets)
# The fuzz target steers by the coverage of the reader itself, so the library is instrumented too.
if(BRUM_FUZZ)
  target_compile_options(brum_forms PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
endif()
