# The CP437 and keyboard tables.
sk_test(pc_keys_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/keys_test.cpp
  DEPS sk_pc)
