# The Debian package (make deb builds it in a build folder of its own with
# Debian's build flags; cpack -G DEB in any build folder makes the same
# package): the program folder of Install.cmake as /usr/lib/zarvo32 with the
# marker that keeps every user's writes out of it, /usr/bin/zarvo32, the
# desktop entry, icons, AppStream metainfo and script type, the manual page,
# the bash completion, the copyright file and changelog, and lintian's
# overrides in /usr/share; the debug information in zarvo32-dbgsym. What
# only a user's own install needs (its launcher script, folder record,
# database updates) stays out.

set(ZARVO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(ZARVO_PACKAGE_SOURCES ${CMAKE_SOURCE_DIR}/packaging/deb)

# Laid by the package only: a plain `cmake --install` leaves it out.
macro(zarvo_system_install)
  install(${ARGN} COMPONENT system EXCLUDE_FROM_ALL)
endmacro()

set(ZARVO_PACKAGE_PROGRAM_DIR usr/lib/zarvo32)
find_program(ZARVO_OBJCOPY NAMES objcopy)
zarvo_install_program_folder(${ZARVO_PACKAGE_PROGRAM_DIR} system zarvo_drop_build_notes "${ZARVO_OBJCOPY}"
                             EXCLUDE_FROM_ALL)
zarvo_system_install(FILES ${ZARVO_PACKAGE_SOURCES}/packaged DESTINATION ${ZARVO_PACKAGE_PROGRAM_DIR})

# A relative link within /usr, so that the command also works in an
# unpacked tree.
file(MAKE_DIRECTORY ${ZARVO_PACKAGE_DIR}/bin)
file(CREATE_LINK ../lib/zarvo32/zarvo32 ${ZARVO_PACKAGE_DIR}/bin/zarvo32 SYMBOLIC)
zarvo_system_install(FILES ${ZARVO_PACKAGE_DIR}/bin/zarvo32 DESTINATION usr/bin)

set(ZARVO_LAUNCHER_EXEC zarvo32)
configure_file(${CMAKE_SOURCE_DIR}/desktop/zarvo32.desktop.in ${ZARVO_PACKAGE_DIR}/zarvo32.desktop @ONLY)
zarvo_system_install(FILES ${ZARVO_PACKAGE_DIR}/zarvo32.desktop DESTINATION usr/share/applications)
zarvo_system_install(FILES ${CMAKE_SOURCE_DIR}/desktop/zarvo32.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
zarvo_system_install(FILES ${CMAKE_SOURCE_DIR}/desktop/zarvo32-script.xml DESTINATION usr/share/mime/packages)
foreach(size ${ZARVO_ICON_SIZES})
  zarvo_system_install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/${size}x${size}/zarvo32.png
                       DESTINATION usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
zarvo_system_install(FILES ${ZARVO_METAINFO_FILE} DESTINATION usr/share/metainfo)
zarvo_system_install(FILES ${ZARVO_MANUAL_PAGE} DESTINATION usr/share/man/man1)
zarvo_system_install(FILES ${ZARVO_BASH_COMPLETION} DESTINATION usr/share/bash-completion/completions
                     RENAME zarvo32)
zarvo_system_install(FILES ${ZARVO_PACKAGE_SOURCES}/copyright ${ZARVO_DEBIAN_CHANGELOG}
                     DESTINATION usr/share/doc/zarvo32)
zarvo_system_install(FILES ${ZARVO_PACKAGE_SOURCES}/lintian-overrides DESTINATION usr/share/lintian/overrides
                     RENAME zarvo32)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvo32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL system)
# The executables come unstripped (their build IDs kept): CPack writes their
# debug information to zarvo32-dbgsym_VERSION_ARCH.ddeb, as
# /usr/lib/debug/.build-id/xx/yyyy.debug, and strips them.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebugPackage.cmake)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(ZARVO_DEB_MAINTAINER "Zarvo32 maintainers <maintainers@users.noreply.c-seed-64da4e11.example>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZARVO_DEB_MAINTAINER})

# The libraries the program and ace link come from dpkg-shlibdeps. Qt loads
# its platform plugins (xcb on the desktop, offscreen unattended), image formats
# and the audio output at run time, which the linker does not see; on
# Debian 12 they are in libqt6gui6 and libqt6multimedia6, which the program
# links, so shlibdeps names them (named here too, they would stand twice).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The diz and the nfo open in the desktop's program for plain text, which
# xdg-mime names and gio starts; the help file and links open through
# xdg-open. The release preview draws nfo block art in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, libglib2.0-bin, fonts-dejavu-core")
# rar is in non-free, which a package in main may only suggest; the program
# works without it (its own ace). Debian's unace reads the sets ace writes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unace")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rar")

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "packs a folder, drive or CD image into zipped disk-sized volumes")
set(CPACK_PACKAGE_DESCRIPTION [=[
Zarvo32 packages a directory tree, a whole drive or a CD image file into a
release of disk-sized archive volumes. It runs rar, or the ace program that
comes with it, to cut the source into volumes of 1.44 MB or any multiple of
500,000 bytes, then wraps every volume in a zip of its own together with a
file_id.diz (numbered 03/12 and so on if you like), the release's .nfo,
extra files and a zip comment.
.
Jobs are filled in on the pages of one window and saved as .rip scripts;
a script can also run unattended from the command line, for instance from
cron. Settings and work files are kept in ~/.local/share/zarvo32.
.
rar is in Debian's non-free section; without it, choose the ace archiver.]=])

# No maintainer scripts: the MIME, desktop and icon databases are brought up
# to date by the dpkg triggers of shared-mime-info, desktop-file-utils and
# hicolor-icon-theme whenever files come into or leave their folders, and a
# postrm would keep a removed package listed ("rc") until it is purged.

include(CPack)
