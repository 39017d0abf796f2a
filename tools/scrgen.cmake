# scrgen: screen sources (data/src/zsdemo.txt, data/src/about.txt) to the
# memory-image files showkit loads (data/ZSDemo.Scr, data/About.Scr).
sk_library(sk_scrgen SOURCES ${CMAKE_CURRENT_LIST_DIR}/scrgen/screen_source.cpp DEPS sk_pc)
add_executable(scrgen ${CMAKE_CURRENT_LIST_DIR}/scrgen/scrgen.cpp)
target_link_libraries(scrgen PRIVATE sk_scrgen)
sk_warnings(scrgen)
# The picture preview needs the image writer; without it scrgen only
# generates files.
if(TARGET sk_image)
  target_sources(sk_scrgen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scrgen/screen_preview.cpp)
  target_link_libraries(sk_scrgen PUBLIC sk_image)
  target_compile_definitions(scrgen PRIVATE SK_SCRGEN_PREVIEW)
endif()

# Regenerates the committed screen files from their sources (run by hand
# after editing a source; the data tests check that the files match).
add_custom_target(sk_regenerate_screens
  COMMAND scrgen ${PROJECT_SOURCE_DIR}/data/src/zsdemo.txt ${PROJECT_SOURCE_DIR}/data/ZSDemo.Scr
  COMMAND scrgen ${PROJECT_SOURCE_DIR}/data/src/about.txt ${PROJECT_SOURCE_DIR}/data/About.Scr
  DEPENDS scrgen
  COMMENT "Writing data/ZSDemo.Scr and data/About.Scr from data/src"
  VERBATIM)
