# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, so the standard
# library has std::thread and std::mutex); the programs it builds run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and from the third-party prefixes (the cache that
# tools/third-party/windows.sh fills, given as BRUM_WINDOWS_PREFIXES), never from the build machine's
# own; programs (windres, bash) from the build machine.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRUM_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${BRUM_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${BRUM_WINDOWS_PREFIXES})
# pkg-config, where it is asked, sees the Windows libraries' files alone.
set(_pc_dirs)
foreach(_prefix IN LISTS BRUM_WINDOWS_PREFIXES)
  list(APPEND _pc_dirs ${_prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" _pc_dirs "${_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs built for Windows run through Wine, in a prefix of their own (tools/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
