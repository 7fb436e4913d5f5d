# SPDX-License-Identifier: MIT
# ondamere_glyph_image(<variable>): the Windows build's glyph image of the dialog font, made at build
# time from the font the Linux build draws with (platform/glyph_image.h). The generator is a program
# of the building machine, so it is built as a project of its own with the machine's compiler.
# Sets <variable> to the image's path; the target ondamere_glyph_image makes it.
include(ExternalProject)
function(ondamere_glyph_image variable)
  set(tool_dir ${PROJECT_BINARY_DIR}/glyph-tool)
  set(tool ${tool_dir}/make_glyph_image)
  set(image ${PROJECT_BINARY_DIR}/resources/glyphs.bin)
  ExternalProject_Add(glyph_tool
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/glyphs
    BINARY_DIR ${tool_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tool})
  add_custom_command(OUTPUT ${image} COMMAND ${tool} ${image} DEPENDS glyph_tool ${tool}
                     COMMENT "Drawing the dialog font's glyph image")
  add_custom_target(ondamere_glyph_image DEPENDS ${image})
  set(${variable} ${image} PARENT_SCOPE)
endfunction()
