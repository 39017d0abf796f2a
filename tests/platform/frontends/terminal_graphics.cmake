# The terminal's pictures of graphics screens: table tests of the layout,
# the sixel and kitty encoders and the detection from the terminal's
# answers.
find_package(ZLIB REQUIRED)
sk_test(terminal_graphics_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_graphics_test.cpp
  DEPS sk_terminal_pure ZLIB::ZLIB)
