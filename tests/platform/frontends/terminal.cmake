# The terminal frontend: table tests of the input parser, the frame
# encoder and the environment rules.
sk_test(terminal_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/terminal_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_encoder_test.cpp
  DEPS sk_terminal)
