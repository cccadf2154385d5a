# Install: the complete program folder, stripped, under <prefix>/opt/zarvo32
# (the program writes its settings file and working copies into its own
# folder while it can, so it gets a folder of its own), a launcher on PATH,
# the desktop entry, icons, AppStream metainfo and script MIME type, the
# manual page and the bash completion. The default prefix is the user's own
# ~/.local. The Debian package (Package.cmake) lays the same program folder
# in /usr/lib/zarvo32 and the rest in the system's places.
#
#   cmake --install build                     # into ~/.local
#   cmake --install build --prefix /some/dir  # anywhere else
#
# scripts/uninstall.sh undoes it from install_manifest.txt and the folder
# record written next to it.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()

set(ZARVO_INSTALL_PROGRAM_DIR opt/zarvo32)
set(ZARVO_INSTALL_DIRS
  bin
  ${ZARVO_INSTALL_PROGRAM_DIR}
  share/applications
  share/icons/hicolor/scalable/apps
  share/mime/packages
  share/metainfo
  share/man/man1
  share/bash-completion/completions)
foreach(size ${ZARVO_ICON_SIZES})
  list(APPEND ZARVO_INSTALL_DIRS share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Install-time steps (folder record, desktop registration) live in a script
# of their own; the generated install script calls into it.
set(ZARVO_INSTALL_STEPS ${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)
install(CODE "
  set(ZARVO_RECORD_FILE \"${CMAKE_BINARY_DIR}/install_folders.txt\")
  include(\"${ZARVO_INSTALL_STEPS}\")
  zarvo_note_missing_dirs(\"${ZARVO_INSTALL_DIRS}\")
")

# The program folder, the same in this install and in the package: the
# executables, then a step on each (`finish`, a function of InstallSteps.cmake
# called with `tool` and the installed file), then the program's files.
# Further arguments (EXCLUDE_FROM_ALL) go to each install rule.
set(ZARVO_PROGRAM_TARGETS zarvo32)
if(TARGET ace)
  list(APPEND ZARVO_PROGRAM_TARGETS ace)
endif()
function(zarvo_install_program_folder destination component finish tool)
  install(TARGETS ${ZARVO_PROGRAM_TARGETS} RUNTIME DESTINATION ${destination} COMPONENT ${component} ${ARGN})
  foreach(target ${ZARVO_PROGRAM_TARGETS})
    install(CODE "
      include(\"${ZARVO_INSTALL_STEPS}\")
      ${finish}(\"${tool}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${target}\")
    " COMPONENT ${component} ${ARGN})
  endforeach()
  install(FILES ${ZARVO_RESOURCE_FILES} DESTINATION ${destination} COMPONENT ${component} ${ARGN})
endfunction()

# The user's copy carries no symbols (make install of a debug build included).
find_program(ZARVO_STRIP NAMES strip)
zarvo_install_program_folder(${ZARVO_INSTALL_PROGRAM_DIR} program zarvo_strip_binary "${ZARVO_STRIP}")

# The launcher finds the program folder relative to itself.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/desktop/zarvo32 DESTINATION bin)

# The desktop entry names the launcher by its installed path, so that it works
# before the user's session has <prefix>/bin on PATH.
set(ZARVO_DESKTOP_FILE ${CMAKE_BINARY_DIR}/desktop/zarvo32.desktop)
install(CODE "
  zarvo_write_desktop_entry(\"${CMAKE_SOURCE_DIR}/desktop/zarvo32.desktop.in\"
                            \"${ZARVO_DESKTOP_FILE}\")
")
install(FILES ${ZARVO_DESKTOP_FILE} DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zarvo32.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zarvo32-script.xml DESTINATION share/mime/packages)
foreach(size ${ZARVO_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/${size}x${size}/zarvo32.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZARVO_METAINFO_FILE} DESTINATION share/metainfo)
install(FILES ${ZARVO_MANUAL_PAGE} DESTINATION share/man/man1)
install(FILES ${ZARVO_BASH_COMPLETION} DESTINATION share/bash-completion/completions RENAME zarvo32)

install(CODE "
  zarvo_register_with_desktop()
  zarvo_write_folder_record()
")
