sk_test(console_runtime_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_test.cpp DEPS sk_console)
