# The memory-image parser and its checked copy.
sk_fuzz(memory_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/memory_image_fuzz.cpp DEPS sk_console)
