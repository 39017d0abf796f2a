sk_test(showkit_effects_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects_test.cpp DEPS sk_showkit sk_headless)
