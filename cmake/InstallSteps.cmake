# Steps that run while installing (included by the generated install script).
#
# The folder record (install_folders.txt next to install_manifest.txt) lets
# the uninstall leave the prefix as it found it:
#   root <folder>   the install root (DESTDIR + prefix)
#   dir <folder>    a folder this install created
#   file <file>     a file the desktop databases created for this install
# A second install into the same root keeps what the first one recorded.

cmake_policy(VERSION 3.25)

function(zarvo_install_root out)
  set(${out} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
endfunction()

# Folders of `path` (and `path` itself) from the first missing one down.
function(zarvo_missing_chain path out)
  set(chain "")
  set(p "${path}")
  while(NOT EXISTS "${p}")
    list(PREPEND chain "${p}")
    get_filename_component(parent "${p}" DIRECTORY)
    if(parent STREQUAL p OR parent STREQUAL "")
      break()
    endif()
    set(p "${parent}")
  endwhile()
  set(${out} "${chain}" PARENT_SCOPE)
endfunction()

# Reads what an earlier install into the same root recorded, keeping what is
# still there.
function(zarvo_read_old_record root)
  set(dirs "")
  set(files "")
  if(EXISTS "${ZARVO_RECORD_FILE}")
    file(STRINGS "${ZARVO_RECORD_FILE}" lines)
    list(POP_FRONT lines first)
    if(first STREQUAL "root ${root}")
      foreach(line IN LISTS lines)
        if(line MATCHES "^dir (.+)$")
          if(IS_DIRECTORY "${CMAKE_MATCH_1}")
            list(APPEND dirs "${CMAKE_MATCH_1}")
          endif()
        elseif(line MATCHES "^file (.+)$")
          if(EXISTS "${CMAKE_MATCH_1}")
            list(APPEND files "${CMAKE_MATCH_1}")
          endif()
        endif()
      endforeach()
    endif()
  endif()
  set(ZARVO_CREATED_DIRS "${dirs}" PARENT_SCOPE)
  set(ZARVO_GENERATED_FILES "${files}" PARENT_SCOPE)
endfunction()

# Before anything is laid: which of the install's folders are missing.
function(zarvo_note_missing_dirs relative_dirs)
  zarvo_install_root(root)
  zarvo_read_old_record("${root}")
  zarvo_missing_chain("${root}" chain)
  list(APPEND ZARVO_CREATED_DIRS ${chain})
  foreach(d IN LISTS relative_dirs)
    zarvo_missing_chain("${root}/${d}" chain)
    list(APPEND ZARVO_CREATED_DIRS ${chain})
  endforeach()
  list(REMOVE_DUPLICATES ZARVO_CREATED_DIRS)
  set(ZARVO_CREATED_DIRS "${ZARVO_CREATED_DIRS}" PARENT_SCOPE)
  set(ZARVO_GENERATED_FILES "${ZARVO_GENERATED_FILES}" PARENT_SCOPE)
endfunction()

# A path as one argument of a desktop entry's Exec key, written as the
# key's string value.
function(zarvo_desktop_exec_argument path out)
  set(arg "${path}")
  string(REPLACE "\\" "\\\\" arg "${arg}")
  string(REPLACE "\"" "\\\"" arg "${arg}")
  string(REPLACE "`" "\\`" arg "${arg}")
  string(REPLACE "$" "\\$" arg "${arg}")
  set(arg "\"${arg}\"")
  string(REPLACE "\\" "\\\\" arg "${arg}")
  string(REPLACE "%" "%%" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

# The desktop entry with the launcher's installed path (without DESTDIR: the
# path the entry has on the system it is installed on).
function(zarvo_write_desktop_entry template out)
  zarvo_desktop_exec_argument("${CMAKE_INSTALL_PREFIX}/bin/zarvo32" ZARVO_LAUNCHER_EXEC)
  configure_file("${template}" "${out}" @ONLY)
endfunction()

# Strips an installed executable as Debian's dh_strip does: no symbols
# beyond those the dynamic linker needs, no compiler notes (.comment).
function(zarvo_strip_binary strip file)
  if(NOT strip)
    message(WARNING "strip not found: ${file} keeps its symbols")
    return()
  endif()
  execute_process(COMMAND "${strip}" --remove-section=.comment --remove-section=.note --strip-unneeded "${file}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${file} failed (${rc}): ${err}")
  endif()
endfunction()

# The package's executables keep their symbols for CPack, which moves the
# debug information into the -dbgsym package and strips them; the compiler
# notes (.comment) are dropped here, as dh_strip drops them.
function(zarvo_drop_build_notes objcopy file)
  execute_process(COMMAND "${objcopy}" --remove-section=.comment --remove-section=.note "${file}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objcopy ${file} failed (${rc}): ${err}")
  endif()
endfunction()

# Everything below `folder` (files and folders), as a list.
function(zarvo_list_tree folder out)
  set(entries "")
  if(IS_DIRECTORY "${folder}")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${folder}/*")
  endif()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# Runs one database update on `folder` and records what it newly created.
# A missing tool or a failing update never fails the install.
function(zarvo_update_database tool folder)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(STATUS "Not found, skipped: ${tool}")
    return()
  endif()
  zarvo_list_tree("${folder}" before)
  execute_process(COMMAND "${tool_path}" "${folder}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(WARNING "${tool} ${folder} failed (${rc}): ${err}")
  else()
    message(STATUS "Updated: ${folder}")
  endif()
  zarvo_list_tree("${folder}" after)
  foreach(entry IN LISTS after)
    if(entry IN_LIST before)
      continue()
    endif()
    if(IS_DIRECTORY "${entry}")
      list(APPEND ZARVO_CREATED_DIRS "${entry}")
    else()
      list(APPEND ZARVO_GENERATED_FILES "${entry}")
    endif()
  endforeach()
  set(ZARVO_CREATED_DIRS "${ZARVO_CREATED_DIRS}" PARENT_SCOPE)
  set(ZARVO_GENERATED_FILES "${ZARVO_GENERATED_FILES}" PARENT_SCOPE)
endfunction()

# Desktop registration. A staged install (DESTDIR) is registered on the
# system it ends up on, not here.
function(zarvo_register_with_desktop)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "DESTDIR set: desktop databases not updated")
    return()
  endif()
  zarvo_install_root(root)
  zarvo_update_database(update-mime-database "${root}/share/mime")
  zarvo_update_database(update-desktop-database "${root}/share/applications")
  set(ZARVO_CREATED_DIRS "${ZARVO_CREATED_DIRS}" PARENT_SCOPE)
  set(ZARVO_GENERATED_FILES "${ZARVO_GENERATED_FILES}" PARENT_SCOPE)
endfunction()

function(zarvo_write_folder_record)
  zarvo_install_root(root)
  set(text "root ${root}\n")
  list(REMOVE_DUPLICATES ZARVO_CREATED_DIRS)
  foreach(d IN LISTS ZARVO_CREATED_DIRS)
    string(APPEND text "dir ${d}\n")
  endforeach()
  list(REMOVE_DUPLICATES ZARVO_GENERATED_FILES)
  foreach(f IN LISTS ZARVO_GENERATED_FILES)
    string(APPEND text "file ${f}\n")
  endforeach()
  file(WRITE "${ZARVO_RECORD_FILE}" "${text}")
endfunction()
