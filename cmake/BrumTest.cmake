# brum_add_test(<name> LABEL <label> SOURCES <files...> [POSIX_SOURCES <files...>]
#               [WINDOWS_SOURCES <files...>] LIBS <targets...>)
# One GoogleTest executable, registered with CTest test by test and labelled by module. Built for
# Windows, the executable runs under Wine (the cross-compiling emulator), whole, labelled windows too;
# POSIX_SOURCES, which test what only POSIX systems have (permissions, other users, mounts, signals,
# the C library's locales), stay out of that build, and WINDOWS_SOURCES are in it alone (an executable
# left without sources is not made).
function(brum_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LIBS" ${ARGN})
  set(_sources ${T_SOURCES})
  if(WIN32)
    list(APPEND _sources ${T_WINDOWS_SOURCES})
  else()
    list(APPEND _sources ${T_POSIX_SOURCES})
  endif()
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(WIN32)
    # Under Wine a program's start costs far more than most tests: each executable runs whole, as
    # one CTest test, and its output names any test that failed.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL};windows" TIMEOUT 600
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    return()
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
