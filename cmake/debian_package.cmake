# The Debian package: `cpack -G DEB` in a build folder configured with -DVARDEX_STATIC_TINFO=OFF
# makes vardex_VERSION_ARCH.deb, with its dependencies read from the program by dpkg-shlibdeps
# (Debian's dpkg-dev), libtinfo6 among them.

set(VARDEX_MAINTAINER "the vardex authors <vardex@vardex.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME vardex)
set(CPACK_PACKAGE_VENDOR "the vardex authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VARDEX_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen viewer of one file on an 80x25 PC text screen")
set(CPACK_PACKAGE_DESCRIPTION [[
vardex shows one file, read only, as text lines or as a hexadecimal dump on
a screen of 80x25 PC text cells in the terminal, with a command line for
finds and movements, function-key labels and a help screen. Every byte is
shown as its glyph of the PC character set. A file larger than 65,520 bytes
is viewed one portion at a time.]])

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# The program and its documents, and Debian's copyright file and changelog in place of the
# LICENSE file.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};vardex;vardex;/"
  "${CMAKE_BINARY_DIR};vardex;debian;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARDEX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# A program that carries its own tinfo would never get Debian's fixes to it: such a build makes
# no package.
if(vardex_static_tinfo)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/refuse_package.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "message(FATAL_ERROR \"this build links tinfo into \
the program; the package links libtinfo shared: configure a build with -DVARDEX_STATIC_TINFO=OFF\")\n")
endif()

include(CPack)
