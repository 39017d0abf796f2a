sk_test(launcher_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/launcher_test.cpp DEPS sk_pc)
target_compile_definitions(launcher_tests PRIVATE CONSOLE_DEMO="$<TARGET_FILE:console_demo>")
add_dependencies(launcher_tests console_demo)
