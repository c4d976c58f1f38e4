# The uninstall target: removes the files the last install wrote (its manifest in the build folder)
# and then the folders that install made and left empty, deepest first. A folder that was there
# before, or holds anything else, stays. DESTDIR is honoured as by the install.
#
# Input: BUILD_DIR, the build folder the install ran from.
file(GLOB _manifests "${BUILD_DIR}/install_manifest*.txt")
if(NOT _manifests)
  message(FATAL_ERROR "uninstall: no install manifest in ${BUILD_DIR}: nothing was installed from this build folder")
endif()

foreach(_manifest IN LISTS _manifests)
  file(STRINGS "${_manifest}" _files)
  foreach(_file IN LISTS _files)
    set(_path "$ENV{DESTDIR}${_file}")
    if(EXISTS "${_path}" OR IS_SYMLINK "${_path}")
      message(STATUS "Removing: ${_path}")
      file(REMOVE "${_path}")
    endif()
  endforeach()
  file(REMOVE "${_manifest}")
endforeach()

set(_record "${BUILD_DIR}/install_folders_created.txt")
if(EXISTS "${_record}")
  file(STRINGS "${_record}" _folders)
  list(POP_FRONT _folders) # where that install went
  # Deepest first: a folder's own folders go before it.
  list(SORT _folders COMPARE STRING ORDER DESCENDING)
  foreach(_dir IN LISTS _folders)
    if(NOT IS_ABSOLUTE "${_dir}")
      continue()
    endif()
    set(_path "$ENV{DESTDIR}${_dir}")
    if(IS_DIRECTORY "${_path}" AND NOT IS_SYMLINK "${_path}")
      file(GLOB _left LIST_DIRECTORIES true "${_path}/*" "${_path}/.*")
      if(NOT _left)
        message(STATUS "Removing folder: ${_path}")
        file(REMOVE "${_path}")
        # file(REMOVE) leaves folders alone; an empty one goes through REMOVE_RECURSE.
        file(REMOVE_RECURSE "${_path}")
      endif()
    endif()
  endforeach()
  file(REMOVE "${_record}")
endif()
