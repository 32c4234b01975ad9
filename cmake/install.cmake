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

# The README keeps its links: it lies beside the docs/ folder, as in the sources.
install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VENDOR "TALVEN")
set(CPACK_PACKAGE_CONTACT "TALVEN maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aeromagnetic survey search engine and the suite's uninstaller")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "magscan searches an inventory of aeromagnetic surveys for the surveys that meet a criteria file "
    "and measures the nautical miles of each data component inside the requested polygons; talvun "
    "removes an installation of the suite; inventory_builder and area_builder make inventories and "
    "area definition files from readable text; import_tracks makes inventories from track files, "
    "criteria_from_vector criteria polygons from GIS files, results_to_vector and search_map "
    "turn a search's results into a GIS layer and a map, and extract_data gives back the records "
    "of a search's surveys from the store import_tracks keeps beside the inventory. talven, the "
    "suite's main program, runs searches from the command line and from a local web page with a map.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The library dependencies are read from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
