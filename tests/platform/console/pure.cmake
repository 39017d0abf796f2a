# The run-time services that need no machine.
sk_test(console_pure_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pure_number_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pure_numbers_strings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pure_array_data_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pure_files_test.cpp
  DEPS sk_console)
