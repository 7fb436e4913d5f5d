# ondamere_embed_resources(TARGET <lib> ENTRIES <type> <name> <file> [<type> <name> <file> ...])
# Compiles the files into <lib> as a table that platform/resources.h looks up by type and name.
# <type> and <name> are strings or numbers, as in a Windows resource script.
set(_ONDAMERE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)
function(ondamere_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET" "ENTRIES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_embedded.cpp)
  set(entries ${ARG_ENTRIES})
  list(LENGTH entries n)
  set(args "")
  set(deps "")
  set(i 0)
  while(i LESS n)
    list(GET entries ${i} type)
    math(EXPR j "${i} + 1")
    list(GET entries ${j} name)
    math(EXPR k "${i} + 2")
    list(GET entries ${k} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND args "${type}|${name}|${file}")
    list(APPEND deps ${file})
    math(EXPR i "${i} + 3")
  endwhile()
  string(REPLACE ";" "#" packed "${args}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DENTRIES=${packed}" -P ${_ONDAMERE_EMBED_SCRIPT}
    DEPENDS ${deps} ${_ONDAMERE_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${ARG_TARGET}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${out})
endfunction()
