# The headless frontend: key scripts, the host's timing rules and dumps.
sk_test(headless_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/keyscript_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_host_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realtime_script_test.cpp
  DEPS sk_headless)
