# The terminal frontend: table tests of the input parser, the frame
# encoder and the environment rules; an end-to-end test in tmux that drives
# a small demo program.
sk_test(terminal_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_encoder_test.cpp
  DEPS sk_terminal)

add_executable(terminal_demo ${CMAKE_CURRENT_LIST_DIR}/terminal_demo.cpp)
target_link_libraries(terminal_demo PRIVATE sk_terminal)
sk_warnings(terminal_demo)

sk_test(terminal_e2e_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_e2e_test.cpp
  DEPS sk_pc)
target_compile_definitions(terminal_e2e_tests PRIVATE TERMINAL_DEMO="$<TARGET_FILE:terminal_demo>")
add_dependencies(terminal_e2e_tests terminal_demo)
