# Pictures of graphics screens for the terminal: bytes and time to encode a
# 640x480 16-colour chart as sixel and through the kitty protocol.
sk_bench(terminal_graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_graphics_bench.cpp DEPS sk_terminal_pure sk_graphics)
