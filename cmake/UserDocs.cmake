# What a user of an installed Pelinor reads and types: the manual pages, the
# bash completion, and the README with its pages, copyright and changelog under share/doc.
# Included from Packaging.cmake.
#
# The pages of pelinor-cli and pelinor-board are help2man's reading of their
# --help (plus a short include each, in packaging/man), the window's page is
# the README's chapter on the window: so neither can drift from its source.
include(GNUInstallDirs)

find_program(PELINOR_HELP2MAN help2man)
find_program(PELINOR_GZIP gzip)
find_package(Python3 COMPONENTS Interpreter)

# tests/packaging reads the pages here too.
set(PELINOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(pelinor_man_source ${PROJECT_SOURCE_DIR}/packaging/man)
set(pelinor_pages)

if(PELINOR_HELP2MAN AND PELINOR_GZIP)
  set(summary_pelinor-cli "find VARKEL-26 network boards and set their IP address from the command line")
  set(summary_pelinor-board "play stand-in VARKEL-26 boards for trying Pelinor without hardware")
  foreach(tool IN ITEMS pelinor-cli pelinor-board)
    if(NOT TARGET ${tool})
      continue()
    endif()
    add_custom_command(
      OUTPUT ${PELINOR_MAN_DIR}/${tool}.1 ${PELINOR_MAN_DIR}/${tool}.1.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PELINOR_MAN_DIR}
      COMMAND ${CMAKE_COMMAND} -E env PELINOR_HELP_PROGRAM=$<TARGET_FILE:${tool}>
              ${PELINOR_HELP2MAN} --no-info --section 1 --name ${summary_${tool}}
              --source "Pelinor ${PROJECT_VERSION}" --manual Pelinor
              --include ${pelinor_man_source}/${tool}.h2m
              --output ${PELINOR_MAN_DIR}/${tool}.1 ${pelinor_man_source}/help-for-man.sh
      COMMAND ${PELINOR_GZIP} -9 --no-name --force --keep ${PELINOR_MAN_DIR}/${tool}.1
      DEPENDS ${tool} ${pelinor_man_source}/help-for-man.sh ${pelinor_man_source}/${tool}.h2m
      COMMENT "Manual page ${tool}(1)"
      VERBATIM)
    list(APPEND pelinor_pages ${tool})
  endforeach()
else()
  message(WARNING "help2man or gzip not found: no manual pages for pelinor-cli and pelinor-board "
                  "(scripts/install-deps.sh installs them)")
endif()

if(Python3_Interpreter_FOUND AND PELINOR_GZIP AND TARGET pelinor)
  add_custom_command(
    OUTPUT ${PELINOR_MAN_DIR}/pelinor.1 ${PELINOR_MAN_DIR}/pelinor.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELINOR_MAN_DIR}
    COMMAND ${Python3_EXECUTABLE} ${pelinor_man_source}/readme-to-man.py
            ${PROJECT_SOURCE_DIR}/README.md ${PELINOR_MAN_DIR}/pelinor.1
            --chapter "The window: pelinor" --name pelinor
            --summary "find VARKEL-26 network boards and set their IP address"
            --version ${PROJECT_VERSION}
            --see-also "pelinor-cli(1)" --see-also "pelinor-board(1)"
    COMMAND ${PELINOR_GZIP} -9 --no-name --force --keep ${PELINOR_MAN_DIR}/pelinor.1
    DEPENDS ${pelinor_man_source}/readme-to-man.py ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Manual page pelinor(1)"
    VERBATIM)
  list(APPEND pelinor_pages pelinor)
elseif(TARGET pelinor)
  message(WARNING "python3 or gzip not found: no manual page for pelinor")
endif()

set(pelinor_page_files)
foreach(page IN LISTS pelinor_pages)
  list(APPEND pelinor_page_files ${PELINOR_MAN_DIR}/${page}.1.gz)
endforeach()
if(pelinor_page_files)
  add_custom_target(man-pages ALL DEPENDS ${pelinor_page_files})
  install(FILES ${pelinor_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# bash-completion loads a command's completion from a file named after it.
foreach(tool IN ITEMS pelinor-cli pelinor-board)
  if(TARGET ${tool})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/pelinor.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${tool})
  endif()
endforeach()

# Debian keeps a package's changelog compressed beside its copyright file.
if(PELINOR_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${PELINOR_GZIP} -9 --no-name --stdout ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
            > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
    VERBATIM)
  add_custom_target(doc-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's links and pictures lead into docs/ and bench/, so they come along, as in
# the source.
file(GLOB pelinor_doc_pages ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${pelinor_doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
