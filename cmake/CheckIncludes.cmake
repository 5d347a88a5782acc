cmake_minimum_required(VERSION 3.25)
# The include check as a script over a checkout, for the test command:
#   cmake -DPELINOR_ROOT=DIR -P cmake/CheckIncludes.cmake
# Fails naming every file whose #include runs up or sideways through the layers.
# With -DPELINOR_GRAPH=ON it prints the include graph by layer first
# (-DPELINOR_GRAPH_FOLDER=tools/pelinor-cli splits that folder by its subfolders).
if(NOT PELINOR_ROOT)
  get_filename_component(PELINOR_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)
if(PELINOR_GRAPH)
  pelinor_include_graph(graph ${PELINOR_ROOT} "${PELINOR_GRAPH_FOLDER}")
  foreach(edge IN LISTS graph)
    message("${edge}")
  endforeach()
endif()
pelinor_check_includes(faults ${PELINOR_ROOT})
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "An #include runs against the layers:\n  ${text}")
endif()
message(STATUS "Every #include keeps to the layers")
