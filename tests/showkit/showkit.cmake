sk_test(showkit_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/showkit_test.cpp DEPS sk_showkit sk_headless)
