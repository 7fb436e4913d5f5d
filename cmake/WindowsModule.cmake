# SPDX-License-Identifier: MIT
# ondamere_windows_module(<target>): makes the plug-in library the Windows module: the file
# Ondamere.8bf, whose export table names it Tessmark.8bf and lists ENTRYPOINT only, with the
# resources compiled in and the C and C++ runtimes linked statically (only system DLLs imported).
# It lands in bin/ beside ondamere.exe, which looks for it there, in the build tree and installed.
function(ondamere_windows_module target)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME Ondamere SUFFIX .8bf
                        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/resources/windows/Ondamere.def)
  target_link_libraries(${target} PRIVATE ondamere_module_resources)
  target_link_options(${target} PRIVATE -static $<$<CONFIG:Release>:-s>)
  include(GNUInstallDirs)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
