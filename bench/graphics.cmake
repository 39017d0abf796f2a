# The graphics services' hot paths (flood fill, lines, circles) and the
# window's frame conversion and presentation.
sk_bench(graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphics_bench.cpp DEPS sk_graphics sk_window)
