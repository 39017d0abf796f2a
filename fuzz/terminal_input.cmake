# The terminal input parser: any bytes, split anywhere.
sk_fuzz(terminal_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_input_fuzz.cpp DEPS sk_terminal_pure)
