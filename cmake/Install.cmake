# Install: the complete program folder under <prefix>/opt/zarvo32 (the program
# writes its settings file and working copies into its own folder while it
# can, so it gets a folder of its own), a launcher on PATH, the desktop
# entry, icons, AppStream metainfo and script MIME type, and the manual page. The default prefix
# is the user's own ~/.local. The Debian package (Package.cmake) takes the program folder from
# here and lays the rest in the system's places.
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
  share/man/man1)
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

# The program folder: the same in this install and in the package.
install(TARGETS zarvo32 RUNTIME DESTINATION ${ZARVO_INSTALL_PROGRAM_DIR} COMPONENT program)
if(TARGET ace)
  install(TARGETS ace RUNTIME DESTINATION ${ZARVO_INSTALL_PROGRAM_DIR} COMPONENT program)
endif()
if(ZARVO_RESOURCE_FILES)
  install(FILES ${ZARVO_RESOURCE_FILES} DESTINATION ${ZARVO_INSTALL_PROGRAM_DIR} COMPONENT program)
endif()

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

install(CODE "
  zarvo_register_with_desktop()
  zarvo_write_folder_record()
")
