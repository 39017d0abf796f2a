# The chart demonstration: start-up, title screen and prompts in process,
# and the program itself driven through the headless frontend.
sk_test(showplot_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_test.cpp DEPS sk_showplot)

sk_test(showplot_flow_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/flow_test.cpp DEPS sk_image)
target_compile_definitions(showplot_flow_tests PRIVATE SHOWPLOT="$<TARGET_FILE:showplot>")
add_dependencies(showplot_flow_tests showplot)
