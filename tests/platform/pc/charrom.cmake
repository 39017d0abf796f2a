sk_test(pc_charrom_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/charrom_test.cpp
  DEPS sk_pc)
