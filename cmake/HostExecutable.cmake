# Programs for the build machine, from sources of this tree: the build's own
# tools (the writer of the dialog resources). A cross build cannot run what
# its compiler makes, so these are compiled by the build machine's C++
# compiler: one custom command per object, which knows its headers (DEPFILE),
# and one that links.
#
#   pelinor_host_executable(NAME OUTPUT <var> SOURCES <paths from the source root>...)
#
# sets <var> to the program's path, for the commands that run it.
set(PELINOR_HOST_CXX c++ CACHE STRING "The build machine's C++ compiler, for the build's own tools")

function(pelinor_host_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "SOURCES")
  set(flags -std=c++20 ${PELINOR_WARNING_FLAGS} -I${PROJECT_SOURCE_DIR})
  if(PELINOR_WERROR)
    list(APPEND flags -Werror)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.host)
  file(MAKE_DIRECTORY ${dir})
  set(objects "")
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(stem ${source} NAME_WE)
    set(object ${dir}/${stem}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${PELINOR_HOST_CXX} ${flags} -MD -MF ${object}.d -c ${PROJECT_SOURCE_DIR}/${source}
              -o ${object}
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${source} for the build machine"
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(program ${dir}/${name}${CMAKE_HOST_EXECUTABLE_SUFFIX})
  add_custom_command(OUTPUT ${program}
    COMMAND ${PELINOR_HOST_CXX} ${objects} -o ${program}
    DEPENDS ${objects}
    COMMENT "Linking ${name} for the build machine"
    VERBATIM)
  set(${arg_OUTPUT} ${program} PARENT_SCOPE)
endfunction()
