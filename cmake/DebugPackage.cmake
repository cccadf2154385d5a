# Run by CPack after the packages are made (CPACK_POST_BUILD_SCRIPTS): the
# -dbgsym package CPack writes lists its files in md5sums by their staging
# paths and has no documentation folder. It is rebuilt as Debian's debhelper
# builds one: md5sums of the package's own paths, the debug files not
# executable, /usr/share/doc/zarvo32-dbgsym a link to zarvo32's folder (the
# copyright and changelog of the same source).

cmake_policy(VERSION 3.25)

set(ddebs ${CPACK_PACKAGE_FILES})
list(FILTER ddebs INCLUDE REGEX "\\.ddeb$")
foreach(ddeb IN LISTS ddebs)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-rebuild")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${ddeb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE debug_files RELATIVE "${tree}" "${tree}/usr/*")
  set(md5sums "")
  foreach(f IN LISTS debug_files)
    file(CHMOD "${tree}/${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 "${tree}/${f}" sum)
    string(APPEND md5sums "${sum}  ${f}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")

  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "\nSource: ")
    string(REGEX REPLACE "\nPackage: ([^\n]*)" "\nPackage: \\1\nSource: ${CPACK_PACKAGE_NAME}" control "${control}")
  endif()
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  string(REGEX MATCH "\nPackage: ([^\n]*)" name_line "${control}")
  set(name "${CMAKE_MATCH_1}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${tree}/usr/share/doc/${name}" SYMBOLIC)

  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${tree}" "${ddeb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
