cmake_minimum_required(VERSION 3.25)
# The layer table derives what each layer may use from its direct uses; a
# direct use that runs upward (the protocol on the exchange) would let every
# use through that layer pass the checks, so reading such a table stops.
#   cmake -DPELINOR_ROOT=SRC -DPLANT_DIR=DIR -P plant_table_use.cmake
file(READ ${PELINOR_ROOT}/cmake/LayerRules.cmake rules)
set(line "set(PELINOR_DIRECT_USES_protocol \"\")")
string(FIND "${rules}" "${line}" at)
if(at LESS 0)
  message(FATAL_ERROR "no line ${line} in cmake/LayerRules.cmake to plant into")
endif()
string(REPLACE "${line}" "set(PELINOR_DIRECT_USES_protocol exchange)" planted "${rules}")
file(REMOVE_RECURSE ${PLANT_DIR})
file(WRITE ${PLANT_DIR}/LayerRules.cmake "${planted}")
file(WRITE ${PLANT_DIR}/read.cmake
     "cmake_minimum_required(VERSION 3.25)\ninclude(${PLANT_DIR}/LayerRules.cmake)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${PLANT_DIR}/read.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " words "${out}")
if(result EQUAL 0 OR NOT words MATCHES "protocol \\(rank 10\\) uses exchange, which is no layer of a lower rank")
  message(FATAL_ERROR "expected the planted use refused; got (exit ${result}):\n${out}")
endif()
message(STATUS "Refused as expected: protocol uses exchange")
