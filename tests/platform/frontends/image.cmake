sk_test(image_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp
  DEPS sk_image sk_pc)
