# The manual page and the Debian changelog, compressed at build time as
# Debian lays them (gzip -9n: no name or time stamp in the header, so the
# same text gives the same bytes). Install.cmake lays the manual page,
# Package.cmake both with the copyright file.

find_program(ZARVO_GZIP gzip REQUIRED)

set(ZARVO_DOCUMENTS_DIR ${CMAKE_BINARY_DIR}/documents)
set(ZARVO_MANUAL_PAGE ${ZARVO_DOCUMENTS_DIR}/zarvo32.1.gz)
set(ZARVO_DEBIAN_CHANGELOG ${ZARVO_DOCUMENTS_DIR}/changelog.Debian.gz)

function(zarvo_gzipped source output)
  get_filename_component(plain ${output} NAME_WLE)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${ZARVO_DOCUMENTS_DIR}/${plain}
    COMMAND ${ZARVO_GZIP} -9nf ${ZARVO_DOCUMENTS_DIR}/${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${plain}"
    VERBATIM)
endfunction()

file(MAKE_DIRECTORY ${ZARVO_DOCUMENTS_DIR})
zarvo_gzipped(${CMAKE_SOURCE_DIR}/docs/zarvo32.1 ${ZARVO_MANUAL_PAGE})
zarvo_gzipped(${CMAKE_SOURCE_DIR}/packaging/deb/changelog ${ZARVO_DEBIAN_CHANGELOG})
add_custom_target(zarvo_documents ALL DEPENDS ${ZARVO_MANUAL_PAGE} ${ZARVO_DEBIAN_CHANGELOG})
