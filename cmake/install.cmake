# Installation and packages. `cmake --install BUILD --prefix DIR` installs the programs into
# DIR/bin, the documentation into DIR/share/doc/talven and the man pages into DIR/share/man;
# `cpack` in the build folder makes a Debian package and a .tar.gz of the same files.
include(GNUInstallDirs)

# The programs and tools for users; a new tool adds its target's name to this list.
set(TALVEN_INSTALLED_PROGRAMS magscan talvun inventory_builder area_builder)
install(TARGETS ${TALVEN_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The README keeps its links: it lies beside the docs/ folder, as in the sources.
install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")

set(CPACK_PACKAGE_NAME talven)
set(CPACK_PACKAGE_VENDOR "TALVEN")
set(CPACK_PACKAGE_CONTACT "TALVEN maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aeromagnetic survey search engine and the suite's uninstaller")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "magscan searches an inventory of aeromagnetic surveys for the surveys that meet a criteria file "
    "and measures the nautical miles of each data component inside the requested polygons; talvun "
    "removes an installation of the suite; inventory_builder and area_builder make inventories and "
    "area definition files from readable text.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The library dependencies are read from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
