# The Debian package (`make package`): CPack's DEB generator over what
# `cmake --install` installs, with the dependencies dpkg-shlibdeps computes
# from the programs. The version is the project's; the build for it is a
# Release build with prefix /usr (see the Makefile).
include(GNUInstallDirs)

set(SW_PACKAGE_MAINTAINER "Oxbeam Software <slidewright@oxbeam.invalid>" CACHE STRING
  "The package's maintainer, as Debian writes it: NAME <ADDRESS>")

# /usr/share/doc/slidewright: the machine-readable copyright and the
# changelog, as a native Debian package carries them.
execute_process(COMMAND date -u -R -d "${SW_RELEASE_DATE} 12:00:00 UTC"
  OUTPUT_VARIABLE SW_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(SW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/slidewright)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${SW_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slidewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Oxbeam Software")
set(CPACK_PACKAGE_CONTACT ${SW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SW_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt loads the SVG icon engine and image plugin at run time, so no program
# names libqt6svg6 for dpkg-shlibdeps to find; CPack adds what it finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# render --video and File > Export > Video pipe their frames to ffmpeg.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "editor and publisher of RealPix slideshows
Slidewright authors and publishes RealPix slideshows. A presentation is an
ordered list of records (pictures, colour surfaces and the effects between
them: fades, wipes, pushes, animation), saved as a .rps document.
Publishing writes the RealPix script with a check of the record order and
the metafile, and puts the presentation into a local folder or onto a web
server over WebDAV or FTP, sending only the pictures that changed, with a
web page that plays it in any current browser. Slidewright also prints the
list, exports a presentation as a video and converts Windows bitmaps to
JPEG.
.
The package holds the editor, slidewright, and the command-line tool,
slidewright-cli, with their manual pages and bash completion.")
include(CPack)
