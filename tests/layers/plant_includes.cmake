cmake_minimum_required(VERSION 3.25)
# Plants upward and sideways #includes into a copy of the source folders (one
# of each in the portable code, one of each in the Windows code: the platform's
# and the dialog framework's Win32 backends, one of each between layers whose
# uses are derived: the command line's folders, the stand-in boards) and runs
# the include check on it: it must refuse exactly those, naming each file and
# header.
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
file(WRITE ${PLANT_DIR}/platform/win32/planted_sideways.cpp
     "#include \"platform/win32/winsock.h\"\n#include \"exchange/log_writer.h\"\n")
file(WRITE ${PLANT_DIR}/ui/framework/win32/planted_upward.cpp
     "#include \"ui/framework/dialog.h\"\n#include \"ui/dialogs/locator_dlg.h\"\n")
file(WRITE ${PLANT_DIR}/tools/pelinor-cli/arguments/planted_upward.cpp
     "#include \"platform/result.h\"\n#include \"tools/pelinor-cli/run/session.h\"\n")
file(WRITE ${PLANT_DIR}/tools/pelinor-board/planted_sideways.cpp
     "#include \"tools/pelinor-cli/output/printer.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DPELINOR_ROOT=${PLANT_DIR}
                        -P ${PELINOR_ROOT}/cmake/CheckIncludes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "[^ \n][^\n]* includes [^\n]+" refused "${out}")
set(expected
    "platform/win32/planted_sideways.cpp (platform) includes \"exchange/log_writer.h\" of exchange, a layer beside it"
    "protocol/planted_upward.cpp (protocol) includes \"exchange/board_exchange.h\" of exchange, a layer above it"
    "tools/pelinor-board/planted_sideways.cpp (board) includes \"tools/pelinor-cli/output/printer.h\" of cli_output, a layer beside it"
    "tools/pelinor-cli/arguments/planted_upward.cpp (cli_arguments) includes \"tools/pelinor-cli/run/session.h\" of cli_run, a layer above it"
    "ui/framework/planted_sideways.h (ui_framework) includes \"exchange/exchange_hooks.h\" of exchange, a layer beside it"
    "ui/framework/win32/planted_upward.cpp (ui_framework) includes \"ui/dialogs/locator_dlg.h\" of ui_dialogs, a layer above it")
if(result EQUAL 0 OR NOT refused STREQUAL expected)
  message(FATAL_ERROR "expected the planted includes refused, and nothing else; got (exit ${result}):\n${out}")
endif()
list(JOIN refused "\n  " text)
message(STATUS "Refused as expected:\n  ${text}")
