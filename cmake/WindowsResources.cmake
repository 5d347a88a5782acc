# The version resource and the application manifest of a Windows program,
# made from the one template of each (cmake/windows/program.rc.in and
# program.manifest.in) with the project's version, so the three programs
# cannot disagree. Nothing on other systems.
#
#   pelinor_windows_resources(TARGET PROGRAM <file name without .exe>
#                             DESCRIPTION <FileDescription> [WINDOW])
#
# WINDOW: a program with windows. Its manifest makes it aware of the screen's
# scale, so that Windows does not stretch it blurred: system aware from
# Windows 7 on, per monitor (v2) from Windows 10 1703 on. Dialogs are laid out
# in dialog units of their font, which the system sizes for the scale.
# No common-controls 6 dependency: the dialogs keep the classic look.

set(_pelinor_window_settings [=[
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, system</dpiAwareness>
    </windowsSettings>
  </application>
]=])

function(pelinor_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "PROGRAM;DESCRIPTION" "")
  set(PELINOR_PROGRAM ${arg_PROGRAM})
  set(PELINOR_FILE_DESCRIPTION ${arg_DESCRIPTION})
  set(PELINOR_MANIFEST_WINDOW_SETTINGS "")
  if(arg_WINDOW)
    set(PELINOR_MANIFEST_WINDOW_SETTINGS "${_pelinor_window_settings}")
  endif()
  set(templates ${PROJECT_SOURCE_DIR}/cmake/windows)
  set(PELINOR_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${arg_PROGRAM}-program.rc)
  configure_file(${templates}/program.manifest.in ${PELINOR_MANIFEST_FILE} @ONLY)
  configure_file(${templates}/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${PELINOR_MANIFEST_FILE})
  target_sources(${target} PRIVATE ${rc})
endfunction()
