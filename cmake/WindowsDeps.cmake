# What the Windows build takes from the host, since Debian packages no
# Windows libraries: GoogleTest built from its sources, and the header-only
# CLI11 and nlohmann/json seen through a folder of their own (never all of
# the host's /usr/include, whose C headers would shadow mingw-w64's).
set(PELINOR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows tests")
if(PELINOR_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${PELINOR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()

set(_pelinor_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_pelinor_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${_pelinor_headers}/${folder} SYMBOLIC)
endforeach()

# Config files for find_package, so that the folders that ask for these
# packages stay as they are on Linux.
set(_pelinor_configs ${CMAKE_BINARY_DIR}/host-configs)
foreach(package CLI11 nlohmann_json)
  if(package STREQUAL "CLI11")
    set(_target CLI11::CLI11)
  else()
    set(_target nlohmann_json::nlohmann_json)
  endif()
  file(WRITE ${_pelinor_configs}/${package}/${package}Config.cmake
    "if(NOT TARGET ${_target})\n"
    "  add_library(${_target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${_target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_pelinor_headers})\n"
    "endif()\n")
  file(WRITE ${_pelinor_configs}/${package}/${package}ConfigVersion.cmake
    "set(PACKAGE_VERSION 3.99)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${package}_DIR ${_pelinor_configs}/${package} CACHE PATH "" FORCE)
endforeach()

# ctest's emulator: tests/wine/run-wine with a prefix template of this build
# folder, made by the first Windows test that runs.
set(PELINOR_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "Wine prefix copied for every run")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/run-wine CONTENT
  "#!/bin/sh\nPELINOR_WINE_TEMPLATE=\${PELINOR_WINE_TEMPLATE:-${PELINOR_WINE_TEMPLATE}} exec ${PROJECT_SOURCE_DIR}/tests/wine/run-wine \"$@\"\n"
  @ONLY)
file(CHMOD ${CMAKE_BINARY_DIR}/run-wine PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/run-wine)
