# brum_add_test(<name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with CTest test by test and labelled by module. Built for
# Windows, the tests run under Wine (the cross-compiling emulator) and are labelled windows too.
function(brum_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(_labels ${T_LABEL})
  if(WIN32)
    list(APPEND _labels windows)
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${_labels}"
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
