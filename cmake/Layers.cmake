# The layers, lowest first, by the folder a target is defined in. A target
# may link only targets of its own layer or lower ones, so an arrow that runs
# upward (say exchange on the POSIX platform, or protocol on anything of
# ours) stops the configure step.
#
#   protocol, text_rules, platform interface -> exchange -> platform on this system
#            -> ui/framework -> ui -> ui/app -> tools -> tests, bench, fuzz
#
# The platform's interface target (headers only) sits below exchange; its
# implementation above, so that only front ends and tests can link it.

# Sets out_var to the layer of target `name` defined in `dir` (relative to
# the source root) of CMake type `type`; -1 for a folder in no layer.
function(pelinor_layer_of out_var name dir type)
  set(layer -1)
  if(name STREQUAL "ui_framework")  # its sources are in ui/framework wherever it is made
    set(layer 50)
  elseif(dir MATCHES "^protocol(/|$)")
    set(layer 10)
  elseif(dir MATCHES "^platform(/|$)")
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(layer 20)
    else()
      set(layer 40)
    endif()
  elseif(dir MATCHES "^text_rules(/|$)")
    set(layer 25)
  elseif(dir MATCHES "^exchange(/|$)")
    set(layer 30)
  elseif(dir MATCHES "^ui/framework(/|$)")
    set(layer 50)
  elseif(dir MATCHES "^ui/app(/|$)")
    set(layer 70)
  elseif(dir MATCHES "^ui(/|$)")
    set(layer 60)
  elseif(dir MATCHES "^tools(/|$)")
    set(layer 80)
  elseif(dir MATCHES "^(tests|bench|fuzz)(/|$)")
    set(layer 90)
  endif()
  set(${out_var} ${layer} PARENT_SCOPE)
endfunction()

# Sets out_var to TRUE when a target of layer `from` may link one of layer `to`.
function(pelinor_layer_allows out_var from to)
  set(allowed FALSE)
  if(to LESS_EQUAL from)
    set(allowed TRUE)
  endif()
  set(${out_var} ${allowed} PARENT_SCOPE)
endfunction()

# Subdirectories are listed by name, so that the build does not change with
# whatever folder happens to lie around; this stops the configure step when
# a folder of the current one has a CMakeLists.txt that was not listed.
function(pelinor_check_all_listed)
  get_property(listed DIRECTORY PROPERTY SUBDIRECTORIES)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt AND NOT entry IN_LIST listed)
      get_filename_component(name ${entry} NAME)
      # The window's folders are left out on purpose when there is no window.
      if(name MATCHES "^ui" AND NOT TARGET ui_framework)
        continue()
      endif()
      message(FATAL_ERROR "${entry} has a CMakeLists.txt but ${CMAKE_CURRENT_LIST_FILE} does not list it")
    endif()
  endforeach()
endfunction()

function(_pelinor_targets_below out_var dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _pelinor_targets_below(more ${subdir})
    list(APPEND targets ${more})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Checks every link between two of the project's own targets.
function(pelinor_check_layers)
  _pelinor_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(faults "")  # a list: a static library's private links are also passed on
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()  # custom commands: pictures, manual pages, no code
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${source_dir})
    pelinor_layer_of(layer ${target} "${dir}" ${type})
    if(layer EQUAL -1)
      message(WARNING "${target} (in ${dir}/) is in no layer: add its folder to cmake/Layers.cmake")
      continue()
    endif()
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND links ${passed})
    endif()
    foreach(link IN LISTS links)
      # Links made in another folder carry that folder's marker; the plain
      # name is what matters here.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(imported OR aliased)
        continue()
      endif()
      get_target_property(link_type ${link} TYPE)
      get_target_property(link_source ${link} SOURCE_DIR)
      file(RELATIVE_PATH link_dir ${PROJECT_SOURCE_DIR} ${link_source})
      pelinor_layer_of(link_layer ${link} "${link_dir}" ${link_type})
      if(link_layer EQUAL -1)
        continue()  # warned about where it is defined
      endif()
      pelinor_layer_allows(allowed ${layer} ${link_layer})
      if(NOT allowed)
        list(APPEND faults "${target} (${dir}/) links ${link} (${link_dir}/), a layer above it")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A dependency runs upward through the layers:\n  ${text}")
  endif()
endfunction()
