# showkit in a terminal: a tmux pane, typed at and read back.
sk_test(showkit_terminal_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_e2e_test.cpp)
target_compile_definitions(showkit_terminal_e2e_tests PRIVATE SHOWKIT_BINARY="$<TARGET_FILE:showkit>")
add_dependencies(showkit_terminal_e2e_tests showkit)
target_include_directories(showkit_terminal_e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
