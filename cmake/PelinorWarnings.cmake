# Warnings are set per target so that third-party headers are never affected.
# The same list for the build machine's own tools (cmake/HostExecutable.cmake).
set(PELINOR_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

function(pelinor_warnings target)
  target_compile_options(${target} PRIVATE ${PELINOR_WARNING_FLAGS})
  if(PELINOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # gcc 12 reports out-of-bounds and overlapping copies inside libstdc++'s
    # own inlined vector and string code once it optimises (-O2 and up) where
    # there are none; those stay warnings so that an optimised -Werror build
    # still builds. Every other warning is still an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=array-bounds -Wno-error=restrict
                                               -Wno-error=stringop-overflow)
    endif()
  endif()
endfunction()
