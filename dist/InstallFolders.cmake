# Run by the install, before it writes anything: notes which of the folders it is about to write
# into do not exist yet (with every missing folder above them), so that the uninstall target removes
# exactly the folders the install made, once they are empty again, and never one that was there.
#
# Input: BRUM_FOLDERS_RECORD (the record's file), BRUM_FOLDERS (folders relative to the prefix).
# Paths are recorded without DESTDIR, as the install manifest records its files. The record's first
# line names where the install went (DESTDIR and prefix): a second install to the same place adds to
# the record, so the folders the first made are still known; an install elsewhere starts a new one,
# as the manifest, which lists the last install's files alone, does.
set(_created "")
foreach(_rel IN LISTS BRUM_FOLDERS)
  set(_dir "${CMAKE_INSTALL_PREFIX}/${_rel}")
  while(NOT IS_DIRECTORY "$ENV{DESTDIR}${_dir}")
    list(APPEND _created "${_dir}")
    get_filename_component(_parent "${_dir}" DIRECTORY)
    if(_parent STREQUAL _dir OR _parent STREQUAL "")
      break()
    endif()
    set(_dir "${_parent}")
  endwhile()
endforeach()
set(_place "install to $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(EXISTS "${BRUM_FOLDERS_RECORD}")
  file(STRINGS "${BRUM_FOLDERS_RECORD}" _known)
  list(POP_FRONT _known _known_place)
  if(_known_place STREQUAL _place)
    list(APPEND _created ${_known})
  endif()
endif()
list(REMOVE_DUPLICATES _created)
list(REMOVE_ITEM _created "")
list(JOIN _created "\n" _text)
file(WRITE "${BRUM_FOLDERS_RECORD}" "${_place}\n${_text}\n")
