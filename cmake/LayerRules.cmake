# The layers and what each may use: the one list that the link check (at
# configure time, cmake/Layers.cmake) and the include check (at configure
# time and in the tests, cmake/CheckIncludes.cmake) both read. A layer may
# always use itself. Nothing here needs a configured build, so that the
# include check also runs as a plain script over any checkout.
#
# Each layer's rank only words a refusal: a use of a higher rank runs upward,
# one of an equal or lower rank that is not listed runs sideways.
set(PELINOR_LAYER_RANKS
    protocol=10 platform_interface=20 text_rules=25 exchange=30 platform=40
    ui_framework=50 ui_dialogs=60 ui_app=70 cli_arguments=76 cli_output=77 cli_run=78
    cli_commands=79 cli=80 board=80 render=80 tests=90)

set(PELINOR_USES_protocol "")
set(PELINOR_USES_platform_interface "")
set(PELINOR_USES_text_rules "")
set(PELINOR_USES_exchange protocol text_rules platform_interface)
set(PELINOR_USES_platform protocol platform_interface)
set(PELINOR_USES_ui_framework text_rules)
set(PELINOR_USES_ui_dialogs ui_framework exchange protocol text_rules platform_interface)
set(PELINOR_USES_ui_app ui_dialogs ui_framework exchange protocol text_rules platform_interface
    platform)
# The command line's folders by role, one way: the program and its options
# (cli), the commands, the run loop, the output, the arguments' values.
set(PELINOR_USES_cli_arguments protocol text_rules platform_interface platform)
set(PELINOR_USES_cli_output cli_arguments exchange protocol text_rules platform_interface platform)
set(PELINOR_USES_cli_run cli_output cli_arguments exchange protocol text_rules platform_interface
    platform)
set(PELINOR_USES_cli_commands cli_run cli_output cli_arguments exchange protocol text_rules
    platform_interface platform)
set(PELINOR_USES_cli cli_commands cli_run cli_output cli_arguments exchange protocol text_rules
    platform_interface platform)
set(PELINOR_USES_board protocol text_rules platform_interface platform)
set(PELINOR_USES_render ui_app ui_dialogs ui_framework exchange protocol text_rules
    platform_interface platform)
set(PELINOR_USES_tests protocol platform_interface text_rules exchange platform ui_framework
    ui_dialogs ui_app cli cli_commands cli_run cli_output cli_arguments board render)

# The platform's interface: the headers the layers below the front ends
# program against. Every other file of platform/ is its implementation.
set(PELINOR_PLATFORM_INTERFACE_HEADERS
    datagram_endpoint.h forwarding_endpoint.h memory_endpoint.h result.h system_services.h
    tick_clock.h)

# The folders whose files belong to a layer.
set(PELINOR_LAYER_FOLDERS protocol text_rules platform exchange ui tools tests bench fuzz)

# Sets out_var to the layer of the file at `path` (relative to the source
# root), or to "" for a file in no layer.
function(pelinor_layer_of_path out_var path)
  set(layer "")
  if(path MATCHES "^protocol/")
    set(layer protocol)
  elseif(path MATCHES "^text_rules/")
    set(layer text_rules)
  elseif(path MATCHES "^platform/([^/]+)$")
    if(CMAKE_MATCH_1 IN_LIST PELINOR_PLATFORM_INTERFACE_HEADERS)
      set(layer platform_interface)
    else()
      set(layer platform)
    endif()
  elseif(path MATCHES "^platform/")
    set(layer platform)
  elseif(path MATCHES "^exchange/")
    set(layer exchange)
  elseif(path MATCHES "^ui/framework/")
    set(layer ui_framework)
  elseif(path MATCHES "^ui/app/")
    set(layer ui_app)
  elseif(path MATCHES "^ui/")
    set(layer ui_dialogs)
  elseif(path MATCHES "^tools/pelinor-cli/(arguments|commands|output|run)/")
    set(layer cli_${CMAKE_MATCH_1})
  elseif(path MATCHES "^tools/pelinor-cli/")
    set(layer cli)
  elseif(path MATCHES "^tools/pelinor-board/")
    set(layer board)
  elseif(path MATCHES "^tools/pelinor-render/")
    set(layer render)
  elseif(path MATCHES "^(tests|bench|fuzz)/")
    set(layer tests)
  endif()
  set(${out_var} "${layer}" PARENT_SCOPE)
endfunction()

function(pelinor_layer_rank out_var layer)
  set(rank 0)
  foreach(entry IN LISTS PELINOR_LAYER_RANKS)
    if(entry MATCHES "^${layer}=([0-9]+)$")
      set(rank ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out_var} ${rank} PARENT_SCOPE)
endfunction()

# Sets out_var to "" when layer `from` may use layer `to`, else to the words
# of the refusal: "a layer above it" or "a layer beside it".
function(pelinor_layer_refusal out_var from to)
  set(words "")
  if(NOT from STREQUAL to AND NOT to IN_LIST PELINOR_USES_${from})
    pelinor_layer_rank(from_rank ${from})
    pelinor_layer_rank(to_rank ${to})
    if(to_rank GREATER from_rank)
      set(words "a layer above it")
    else()
      set(words "a layer beside it")
    endif()
  endif()
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# Every #include "..." of a project header, as "file;header" pairs in a flat
# list (file first), both relative to the root.
function(pelinor_project_includes out_var root)
  set(pairs "")
  set(files "")
  foreach(folder IN LISTS PELINOR_LAYER_FOLDERS)
    file(GLOB_RECURSE found RELATIVE ${root} ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "/corpus/")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"" AND EXISTS ${root}/${CMAKE_MATCH_1})
        list(APPEND pairs ${file} ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${pairs}" PARENT_SCOPE)
endfunction()

# The include graph by layer: one line per pair of layers that an #include
# joins, "from -> to (N includes)", sorted by name. With `by_folder`,
# the files of `by_folder` (say tools/pelinor-cli) count by their folder
# below it instead of by layer ("cli/commands"; "cli" for its own files).
function(pelinor_include_graph out_var root by_folder)
  pelinor_project_includes(pairs ${root})
  set(edges "")
  list(LENGTH pairs count)
  set(i 0)
  while(i LESS count)
    list(GET pairs ${i} file)
    math(EXPR j "${i} + 1")
    list(GET pairs ${j} header)
    math(EXPR i "${i} + 2")
    set(ends "")
    foreach(path IN ITEMS ${file} ${header})
      pelinor_layer_of_path(layer ${path})
      if(by_folder AND path MATCHES "^${by_folder}/(.*)$")
        get_filename_component(sub "${CMAKE_MATCH_1}" DIRECTORY)
        pelinor_layer_of_path(layer "${by_folder}/")
        if(NOT sub STREQUAL "")
          set(layer "${layer}/${sub}")
        endif()
      endif()
      list(APPEND ends "${layer}")
    endforeach()
    list(GET ends 0 from)
    list(GET ends 1 to)
    if(from STREQUAL "" OR to STREQUAL "" OR from STREQUAL to)
      continue()
    endif()
    list(APPEND edges "${from} -> ${to}")
  endwhile()
  set(lines "")
  list(SORT edges)
  set(distinct ${edges})
  list(REMOVE_DUPLICATES distinct)
  foreach(edge IN LISTS distinct)
    set(n 0)
    foreach(one IN LISTS edges)
      if(one STREQUAL edge)
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
    list(APPEND lines "${edge} (${n})")
  endforeach()
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# Sets out_var to one line per #include "..." of a project header that the
# including file's layer may not use, naming the file and the header.
function(pelinor_check_includes out_var root)
  set(faults "")
  set(files "")
  foreach(folder IN LISTS PELINOR_LAYER_FOLDERS)
    file(GLOB_RECURSE found RELATIVE ${root} ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "/corpus/")
  list(SORT files)
  foreach(file IN LISTS files)
    pelinor_layer_of_path(layer ${file})
    if(layer STREQUAL "")
      continue()
    endif()
    file(STRINGS ${root}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      if(NOT EXISTS ${root}/${header})
        continue()  # a header of the file's own folder, or of a library
      endif()
      pelinor_layer_of_path(header_layer ${header})
      if(header_layer STREQUAL "")
        continue()
      endif()
      pelinor_layer_refusal(words ${layer} ${header_layer})
      if(words)
        list(APPEND faults
             "${file} (${layer}) includes \"${header}\" of ${header_layer}, ${words}")
      endif()
    endforeach()
  endforeach()
  set(${out_var} "${faults}" PARENT_SCOPE)
endfunction()
