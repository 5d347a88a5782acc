# Warnings are set per target so that third-party headers are never affected.
function(pelinor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(PELINOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
