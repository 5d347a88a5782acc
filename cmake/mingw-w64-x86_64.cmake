# Cross-builds 64-bit (x86-64) Windows executables; the 32-bit build
# (mingw-w64-i686.cmake) is the one that ships, this one keeps building.
#
#   cmake -S . -B build-windows-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELINOR_MINGW x86_64-w64-mingw32)
set(PELINOR_MINGW_ARCH_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
