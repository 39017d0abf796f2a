# Terminal output: bytes and time per frame of the frame encoder.
sk_bench(terminal SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_bench.cpp DEPS sk_terminal_pure)
