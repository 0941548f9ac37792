# What `cmake --install` lays out (GNUInstallDirs), and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder). The dev tools (the feed server, the banner and icon
# makers), the tests and the benches are not installed.

set(DRAVOLINE_RELEASE_DATE "2027-01-01")  # of this version; also in CHANGELOG.md and the metainfo
set(DRAVOLINE_MAN_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/dravoline)
set(DRAVOLINE_MAN_DOCDIR ${CMAKE_INSTALL_FULL_DOCDIR})

install(TARGETS dravoline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data, without the banner feed's samples (served by the feed server, a test tool).
install(DIRECTORY assets/ DESTINATION ${DRAVOLINE_DATADIR} PATTERN promo EXCLUDE)

install(FILES packaging/dravoline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.dravoline.Dravoline.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/${size}x${size}/dravoline.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, compressed as Debian's manual pages are (man reads both); the Debian
# changelog below likewise.
find_program(GZIP_PROGRAM gzip)
function(dravoline_install_compressed file destination)
  if(GZIP_PROGRAM)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${file}.gz
                       COMMAND ${GZIP_PROGRAM} -9 -n -f -k ${file}
                       DEPENDS ${file}
                       COMMENT "Compressing ${name}")
    add_custom_target(dravoline-gz-${name} ALL DEPENDS ${file}.gz)
    install(FILES ${file}.gz DESTINATION ${destination})
  else()
    install(FILES ${file} DESTINATION ${destination})
  endif()
endfunction()
configure_file(packaging/dravoline.6.in ${CMAKE_BINARY_DIR}/man/dravoline.6 @ONLY)
dravoline_install_compressed(${CMAKE_BINARY_DIR}/man/dravoline.6 ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES README.md DESIGN.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian looks for the licences of a package in its doc folder's copyright file, and for its
# history in changelog.gz, in Debian's format (made from this version and its date).
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(DRAVOLINE_PACKAGE_MAINTAINER "The Dravoline developers <maintainers@dravoline.invalid>"
    CACHE STRING "The Debian package's maintainer (name <address>)")
execute_process(COMMAND date -u -R -d "${DRAVOLINE_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE DRAVOLINE_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
dravoline_install_compressed(${CMAKE_BINARY_DIR}/doc/changelog ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(CPACK_PACKAGE_NAME dravoline)
set(CPACK_PACKAGE_VENDOR "The Dravoline developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "police-car driving game in an open city")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick, buy and unlock police cars in the garage, then take them into an open
city: missions wait at glowing start zones (drift-point runs, a checkpoint
course, chase boxes and gifts, catching and following a car, a race), sliding
the car sideways earns drift points, and three fenced drift tracks can be
entered from the streets.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRAVOLINE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages, as dpkg-shlibdeps reads them off the program (needs dpkg-dev, file).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy open OpenGL at run time, so no link names it: libgl1 is added by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
include(CPack)
