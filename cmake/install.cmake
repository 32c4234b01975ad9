# Installation and packages. `cmake --install BUILD --prefix DIR` installs the programs into
# DIR/bin, the documentation into DIR/share/doc/talven and the man pages into DIR/share/man;
# `cpack` in the build folder makes a Debian package and a .tar.gz of the same files.
include(GNUInstallDirs)

# The programs and tools for users; a new tool adds its target's name to this list. A tool that a
# build leaves out (its library missing, or switched off) is not installed.
set(TALVEN_INSTALLED_PROGRAMS magscan talvun inventory_builder area_builder import_tracks criteria_from_vector
    results_to_vector search_map extract_data talven)
set(TALVEN_BUILT_PROGRAMS)
foreach(program IN LISTS TALVEN_INSTALLED_PROGRAMS)
  if(TARGET ${program})
    list(APPEND TALVEN_BUILT_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${TALVEN_BUILT_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# talven serve's page, bundled at build time; talven finds it beside itself in share/talven/web.
if(TARGET talven)
  install(DIRECTORY ${TALVEN_WEB_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/talven/web)
endif()
# The command-line convention's test runs every installed program.
if(TARGET e2e_tests)
  string(REPLACE ";" "," programs "${TALVEN_BUILT_PROGRAMS}")
  target_compile_definitions(e2e_tests PRIVATE TALVEN_PROGRAMS="${programs}")
endif()

# The README keeps its links: it lies beside the docs/ folder, as in the sources.
install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

# What Debian asks of a package beside the programs (lintian checks it: tests/install): the
# copyright file in its machine-readable form and a Debian changelog, both in the documentation
# folder; the maintainer and the home page are the packager's to set.
set(TALVEN_MAINTAINER "TALVEN developers <talven@example.org>" CACHE STRING
    "The package's maintainer: name and e-mail address")
set(TALVEN_HOMEPAGE "https://talven.example.org/" CACHE STRING "The project's home page, named by the package")
set(TALVEN_RELEASE_DATE "Thu, 17 Dec 2026 12:00:00 +0000")
configure_file(cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
configure_file(cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/debian/changelog.Debian
          -DOUTPUT=${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz -P ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian ${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The warnings lintian gives and the package lives with, each with its reason.
install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME talven)

set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VENDOR "TALVEN")
set(CPACK_PACKAGE_CONTACT "${TALVEN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVEN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALVEN_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aeromagnetic survey search engine and the suite's uninstaller")
# Wrapped, as Debian's extended description is: each line becomes a line of the control file.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "magscan searches an inventory of aeromagnetic surveys for the surveys that\n"
    "meet a criteria file and measures the nautical miles of each data component\n"
    "inside the requested polygons; talvun removes an installation of the suite.\n"
    "inventory_builder and area_builder make inventories and area definition\n"
    "files from readable text; import_tracks makes inventories from track files,\n"
    "criteria_from_vector criteria polygons from GIS files, results_to_vector\n"
    "and search_map turn a search's results into a GIS layer and a map, and\n"
    "extract_data gives back the records of a search's surveys from the store\n"
    "import_tracks keeps beside the inventory. talven, the suite's main program,\n"
    "runs searches from the command line and from a local web page with a map.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's own revision of the release (VERSION-1): the package is made apart from the
# sources, so its changelog is changelog.Debian.gz, beside the project's CHANGELOG.md.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The packaged programs carry no debug symbols.
set(CPACK_STRIP_FILES ON)
# The library dependencies are read from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
