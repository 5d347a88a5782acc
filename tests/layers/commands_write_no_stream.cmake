cmake_minimum_required(VERSION 3.25)
# The command line's commands write nothing themselves: every line they
# give goes through the printer (tools/pelinor-cli/output/printer.h). Fails
# naming each line of tools/pelinor-cli/commands/ that reaches a stream or a
# file descriptor directly. It first makes sure that it catches such lines
# and lets text built in memory pass (the samples leave out their ";", which
# would split them as CMake lists).
#   cmake -DPELINOR_ROOT=SRC -P commands_write_no_stream.cmake
set(patterns
    "(^|[^A-Za-z0-9_.>])(env_?|environment)\\.(out|err)([^A-Za-z0-9_]|$)"
    "std::(cout|cerr|clog|wcout|wcerr|ostream|basic_ostream)([^A-Za-z0-9_]|$)"
    "#[ \t]*include[ \t]*<(iostream|ostream|unistd\\.h)>"
    "(^|[^A-Za-z0-9_])(printf|fprintf|dprintf|puts|fputs|fwrite|putchar|fputc|putc|write)[ \t]*\\(")

function(writes_itself line result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(pattern IN LISTS patterns)
    if(line MATCHES "${pattern}")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(caught
    "  env.err << \"pelinor-cli: \" << text << \"\\n\""
    "  env_.out << line"
    "  std::cerr << 1"
    "void Report(std::ostream& err)"
    "#include <iostream>"
    "  std::fprintf(stderr, \"x\")"
    "  ::write(2, text, size)"
    "  out.write(text, size)")
set(passed
    "  session.Print().Error(\"interrupted during the search; nothing was sent\")"
    "  std::ostringstream seconds"
    "  std::snprintf(text, sizeof text, \"%02x\", byte)"
    "  if (!writer.Write(watch.SearchEnded(), nullptr)) return *writer.Failed()"
    "  if (const auto failed = WriteFailure(env)) return *failed")
foreach(line IN LISTS caught)
  writes_itself("${line}" hit)
  if(NOT hit)
    message(FATAL_ERROR "The check misses a write of its own: ${line}")
  endif()
endforeach()
foreach(line IN LISTS passed)
  writes_itself("${line}" hit)
  if(hit)
    message(FATAL_ERROR "The check refuses a line that writes nothing: ${line}")
  endif()
endforeach()

file(GLOB sources ${PELINOR_ROOT}/tools/pelinor-cli/commands/*.h
     ${PELINOR_ROOT}/tools/pelinor-cli/commands/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "No sources under ${PELINOR_ROOT}/tools/pelinor-cli/commands")
endif()
set(faults)
foreach(source IN LISTS sources)
  # One list element a line: a line's own ";" stands in as a placeholder.
  file(READ ${source} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  file(RELATIVE_PATH name ${PELINOR_ROOT} ${source})
  foreach(line IN LISTS lines)
    writes_itself("${line}" hit)
    if(hit)
      string(STRIP "${line}" shown)
      string(REPLACE "<semicolon>" "," shown "${shown}")
      list(APPEND faults "${name}: ${shown}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "These lines write to a stream themselves, not through the printer:\n  ${text}")
endif()
message(STATUS "tools/pelinor-cli/commands writes through the printer alone")
