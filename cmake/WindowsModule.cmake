# ondamere_windows_module(<target>): makes the plug-in library the Windows module: the file
# Ondamere.8bf, whose export table names it Tessmark.8bf and lists ENTRYPOINT only, with the
# resources compiled in and the C and C++ runtimes linked statically (only system DLLs imported).
function(ondamere_windows_module target)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME Ondamere SUFFIX .8bf)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/resources/windows/Ondamere.def)
  target_link_libraries(${target} PRIVATE ondamere_module_resources)
  target_link_options(${target} PRIVATE -static $<$<CONFIG:Release>:-s>)
endfunction()
