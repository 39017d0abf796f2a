# The font-file reader of the chart library.
sk_fuzz(loadfont SOURCES ${CMAKE_CURRENT_LIST_DIR}/loadfont_fuzz.cpp DEPS sk_charts)
