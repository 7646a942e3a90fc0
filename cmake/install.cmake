# What `make install` and the Debian package install: the programs, their
# manual pages (compressed, as Debian keeps them), and under
# share/doc/slopingvee the README, docs/, the copyright and changelog, and an
# example HDWRE.CFG. Every file goes through these rules, so that the
# install manifest lists exactly what `make uninstall` removes.
set(SV_DOC_DIR share/doc/${PROJECT_NAME})

# Every program of the suite; apexopt, rinfreq and veecheck start grafix7
# from the same folder, so they are installed side by side.
foreach(program IN ITEMS veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
# The suite's NEC-2 solver goes where only the suite looks, never onto PATH
# as nec2c.
install(PROGRAMS ${SV_NEC_SOLVER} DESTINATION libexec/slopingvee OPTIONAL)

# Manual pages: roff in man/, installed gzip -9n'd (no name or time stamp in
# the gzip header, so the same page gives the same bytes).
find_program(SV_GZIP gzip REQUIRED)
file(GLOB sv_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(sv_compressed_docs)
function(sv_gzip_for_install source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "\"${SV_GZIP}\" -9n -c \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()
foreach(page IN LISTS sv_man_pages)
  get_filename_component(page_name ${page} NAME)
  string(REGEX REPLACE ".*\\.([1-9])$" "\\1" section ${page_name})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
  sv_gzip_for_install(${page} ${compressed})
  list(APPEND sv_compressed_docs ${compressed})
  install(FILES ${compressed} DESTINATION share/man/man${section})
endforeach()
set(sv_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
sv_gzip_for_install(${PROJECT_SOURCE_DIR}/packaging/changelog ${sv_changelog})
list(APPEND sv_compressed_docs ${sv_changelog})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(compressed_docs ALL DEPENDS ${sv_compressed_docs})

install(FILES README.md packaging/copyright ${sv_changelog} DESTINATION ${SV_DOC_DIR})
install(DIRECTORY docs/ DESTINATION ${SV_DOC_DIR}/docs)
install(FILES packaging/HDWRE.CFG DESTINATION ${SV_DOC_DIR}/examples)
