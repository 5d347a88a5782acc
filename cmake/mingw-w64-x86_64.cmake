# Cross-builds Windows executables for x86-64 with Debian's mingw-w64, the
# POSIX-threads flavour (std::thread and friends need it). Linked statically,
# libgcc, libstdc++ and winpthread included, so that an .exe needs nothing
# but what every Windows 10 or 11 has.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELINOR_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PELINOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELINOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PELINOR_MINGW}-windres)

# Libraries and headers only from the mingw-w64 tree, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${PELINOR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs every Windows test through Wine, each run with a prefix and a
# wineserver of its own inside a private network namespace.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run-wine)
