# The character generator: glyph tables generated at build time from the
# console fonts by tools/fontgen (defined in tools/fontgen.cmake).
set(SK_CONSOLE_FONTS_DIR /usr/share/consolefonts CACHE PATH
  "Where Debian's console-data package keeps the console fonts")
if(NOT EXISTS ${SK_CONSOLE_FONTS_DIR}/default8x16.psf.gz)
  message(WARNING "No console fonts in ${SK_CONSOLE_FONTS_DIR}: the build of the character "
    "fonts will fail. Install the Debian package console-data.")
endif()
file(GLOB _sk_console_fonts ${SK_CONSOLE_FONTS_DIR}/*.psf.gz)
set(_sk_charrom_data ${PROJECT_BINARY_DIR}/generated/platform/pc/charrom_data.cpp)
add_custom_command(
  OUTPUT ${_sk_charrom_data}
  COMMAND sk_fontgen --fonts=${SK_CONSOLE_FONTS_DIR} --output=${_sk_charrom_data}
  DEPENDS sk_fontgen ${_sk_console_fonts}
  COMMENT "Building the character fonts from the console fonts in ${SK_CONSOLE_FONTS_DIR}"
  VERBATIM)
target_sources(sk_pc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/charrom.cpp ${_sk_charrom_data})
