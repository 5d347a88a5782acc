cmake_minimum_required(VERSION 3.25)
# Plants one upward and one sideways #include into a copy of the source
# folders and runs the include check on it: it must refuse exactly those two,
# naming each file and header.
#   cmake -DPELINOR_ROOT=SRC -DPLANT_DIR=DIR -P plant_includes.cmake
include(${PELINOR_ROOT}/cmake/LayerRules.cmake)
file(REMOVE_RECURSE ${PLANT_DIR})
file(MAKE_DIRECTORY ${PLANT_DIR})
foreach(folder IN LISTS PELINOR_LAYER_FOLDERS)
  file(COPY ${PELINOR_ROOT}/${folder} DESTINATION ${PLANT_DIR} PATTERN corpus EXCLUDE)
endforeach()
file(WRITE ${PLANT_DIR}/protocol/planted_upward.cpp "#include \"exchange/board_exchange.h\"\n")
file(WRITE ${PLANT_DIR}/ui/framework/planted_sideways.h
     "#pragma once\n  #  include \"exchange/exchange_hooks.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DPELINOR_ROOT=${PLANT_DIR}
                        -P ${PELINOR_ROOT}/cmake/CheckIncludes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "[^ \n][^\n]* includes [^\n]+" refused "${out}")
set(expected
    "protocol/planted_upward.cpp (protocol) includes \"exchange/board_exchange.h\" of exchange, a layer above it"
    "ui/framework/planted_sideways.h (ui_framework) includes \"exchange/exchange_hooks.h\" of exchange, a layer beside it")
if(result EQUAL 0 OR NOT refused STREQUAL expected)
  message(FATAL_ERROR "expected the two planted includes refused, and nothing else; got (exit ${result}):\n${out}")
endif()
list(JOIN refused "\n  " text)
message(STATUS "Refused as expected:\n  ${text}")
