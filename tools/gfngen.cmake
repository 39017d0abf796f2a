# gfngen: stroke-font sources (data/src/ega-font.txt, data/src/cga-font.txt)
# to the font files the chart library loads (data/EGA.GFN, data/CGA.GFN).
sk_library(sk_gfngen SOURCES ${CMAKE_CURRENT_LIST_DIR}/gfngen/stroke_font.cpp)
add_executable(gfngen ${CMAKE_CURRENT_LIST_DIR}/gfngen/gfngen.cpp)
target_link_libraries(gfngen PRIVATE sk_gfngen)
sk_warnings(gfngen)
# The glyph sheet needs the image writer; without it gfngen only generates
# and lists.
if(TARGET sk_image)
  target_sources(sk_gfngen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gfngen/font_preview.cpp)
  target_link_libraries(sk_gfngen PUBLIC sk_image)
  target_compile_definitions(gfngen PRIVATE SK_GFNGEN_PREVIEW)
endif()

# Regenerates the committed font files, and with the image writer their
# glyph sheets in docs/fonts, from the sources (run by hand after editing a
# source; the data tests check that the font files match).
set(_sk_font_sheets)
if(TARGET sk_image)
  set(_sk_font_sheets
    COMMAND gfngen ${PROJECT_SOURCE_DIR}/data/src/ega-font.txt --preview=${PROJECT_SOURCE_DIR}/docs/fonts/ega.png
      "--title=EGA.GFN, the main chart font"
    COMMAND gfngen ${PROJECT_SOURCE_DIR}/data/src/cga-font.txt --preview=${PROJECT_SOURCE_DIR}/docs/fonts/cga.png
      "--title=CGA.GFN, the font for EGA monochrome displays")
endif()
add_custom_target(sk_regenerate_fonts
  COMMAND gfngen ${PROJECT_SOURCE_DIR}/data/src/ega-font.txt ${PROJECT_SOURCE_DIR}/data/EGA.GFN
  COMMAND gfngen ${PROJECT_SOURCE_DIR}/data/src/cga-font.txt ${PROJECT_SOURCE_DIR}/data/CGA.GFN
  ${_sk_font_sheets}
  DEPENDS gfngen
  COMMENT "Writing data/EGA.GFN and data/CGA.GFN from data/src"
  VERBATIM)
