# Number texts both ways, and the run-time's picture output.
sk_fuzz(number_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/number_text_fuzz.cpp DEPS sk_console)
