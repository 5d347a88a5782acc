# Cross-builds the Windows executables that ship: 32-bit (i686), so that they
# run on every Windows from 7 on, 32-bit and 64-bit alike.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PELINOR_MINGW i686-w64-mingw32)
# SSE2 arithmetic, as on x86-64: x87's 80-bit intermediates make the same
# floating-point sums come out differently from the other builds. Every
# processor that runs Windows 7 has SSE2.
set(PELINOR_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
