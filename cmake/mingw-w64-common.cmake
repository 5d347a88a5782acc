# What both Windows toolchain files share (mingw-w64-i686.cmake, the one
# that ships, and mingw-w64-x86_64.cmake): Debian's mingw-w64, the
# POSIX-threads flavour (std::thread and friends need it), linked statically,
# libgcc, libstdc++ and winpthread included, so that an .exe needs nothing but
# what every Windows from 7 on has. The including file sets PELINOR_MINGW (the
# target triplet), CMAKE_SYSTEM_PROCESSOR and PELINOR_MINGW_ARCH_FLAGS.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${PELINOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELINOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PELINOR_MINGW}-windres)

# Libraries and headers only from the mingw-w64 tree, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${PELINOR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_C_FLAGS_INIT "${PELINOR_MINGW_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${PELINOR_MINGW_ARCH_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs every Windows test through Wine, each run with a prefix and a
# wineserver of its own inside a private network namespace.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run-wine)
