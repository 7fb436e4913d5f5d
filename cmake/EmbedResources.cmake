# SPDX-License-Identifier: MIT
# ondamere_embed_resources(TARGET <lib> ENTRIES <type> <name> <file> [<type> <name> <file> ...])
# Compiles the files into <lib> as a table that platform/resources.h looks up by type and name.
# <type> and <name> are strings or numbers, as in a Windows resource script.
set(_ONDAMERE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake)
function(ondamere_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET" "ENTRIES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_embedded.cpp)
  set(entries ${ARG_ENTRIES})
  set(args "")
  set(deps "")
  while(NOT entries STREQUAL "")
    list(POP_FRONT entries type name file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND args "${type}|${name}|${file}")
    list(APPEND deps ${file})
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
