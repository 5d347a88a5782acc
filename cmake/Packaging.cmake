# What `cmake --install` puts under the prefix and how `cpack -G DEB` wraps it.
# Included once from the top-level CMakeLists.txt after every program has been
# defined; the window's own files (desktop entry, icons) are installed by
# ui/app/CMakeLists.txt.
include(GNUInstallDirs)

# The two command-line tools travel with the window: pelinor-board lets people
# without hardware try everything, pelinor-cli serves scripts.
foreach(tool IN ITEMS pelinor-cli pelinor-board)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/UserDocs.cmake)

set(CPACK_PACKAGE_NAME pelinor)
set(CPACK_PACKAGE_VENDOR "Pelinor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find VARKEL-26 network boards and set their IP address")
# Lines of at most 80 characters, as Debian asks of a description.
set(CPACK_PACKAGE_DESCRIPTION
    "Pelinor searches the local network for VARKEL-26 boards over UDP, shows what\n"
    "each board reports about itself and sends a chosen board a new IP address and\n"
    "net mask. The package holds the window (pelinor), a command-line front end for\n"
    "scripts (pelinor-cli) and stand-in boards for trying it without hardware\n"
    "(pelinor-board).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "Pelinor developers <maintainers@pelinor.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library packages come from the binaries themselves (dpkg-shlibdeps), so
# the list stays right when Qt or the compiler moves on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland sessions work through XWayland without it; with it Qt talks Wayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# The demo without the source brings up its namespace's loopback with ip.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "iproute2")

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
