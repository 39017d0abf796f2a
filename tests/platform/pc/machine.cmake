sk_test(pc_machine_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/machine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dos_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp
  DEPS sk_pc)
