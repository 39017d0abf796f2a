# The terminal's pictures of graphics screens: table tests of the layout,
# the sixel and kitty encoders and the detection from the terminal's
# answers; an end-to-end test that runs a small graphical program in
# xterm (as a VT340, with sixel graphics) under Xvfb and reads a screenshot.
find_package(ZLIB REQUIRED)
sk_test(terminal_graphics_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_graphics_test.cpp
  DEPS sk_terminal_pure ZLIB::ZLIB)

add_executable(terminal_graphics_demo ${CMAKE_CURRENT_LIST_DIR}/terminal_graphics_demo.cpp)
target_link_libraries(terminal_graphics_demo PRIVATE sk_launcher sk_graphics)
sk_warnings(terminal_graphics_demo)

sk_test(terminal_graphics_e2e_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_graphics_e2e_test.cpp
  DEPS sk_pc
  LOCK xserver)
target_compile_definitions(terminal_graphics_e2e_tests PRIVATE
  TERMINAL_GRAPHICS_DEMO="$<TARGET_FILE:terminal_graphics_demo>")
add_dependencies(terminal_graphics_e2e_tests terminal_graphics_demo)
