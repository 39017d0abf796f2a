sk_test(headless_prompt_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless_prompts_test.cpp DEPS sk_headless)
