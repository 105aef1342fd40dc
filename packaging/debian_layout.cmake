# Run by CPack on the staged files, before it makes the Debian package: Debian's layout for a
# game and its documentation. `cmake --install` keeps the plain layout.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)

# Games live in /usr/games.
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/fade ${usr}/games/fade)
file(REMOVE_RECURSE ${usr}/bin)

# The changelog a Debian package carries, for the version packaged; dated by SOURCE_DATE_EPOCH
# when that is set, so that a rebuild can be identical.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(doc ${usr}/share/doc/${CPACK_PACKAGE_NAME})
file(WRITE ${doc}/changelog
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Packaged from the source of ${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")

# Manual pages and changelogs are compressed, without a name or time in the header.
execute_process(COMMAND gzip -9nf ${usr}/share/man/man6/fade.6 ${doc}/changelog
  COMMAND_ERROR_IS_FATAL ANY)
