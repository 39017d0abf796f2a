# The program from outside, through the headless contract.
sk_test(showkit_flow_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/flow_test.cpp DEPS sk_pc)
target_compile_definitions(showkit_flow_tests PRIVATE SHOWKIT_BINARY="$<TARGET_FILE:showkit>")
add_dependencies(showkit_flow_tests showkit)
