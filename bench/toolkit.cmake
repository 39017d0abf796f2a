# The toolkit's region copies and scrolling on the emulated PC.
sk_bench(toolkit SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit_bench.cpp DEPS sk_toolkit)
