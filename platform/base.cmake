# brum_base: the run-time helpers every layer may use (string lists and their files, CP1251 text,
# dates, integers as text, the program's folder). Standard library and POSIX only.
add_library(brum_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Cp1251.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysUtils.cpp)
