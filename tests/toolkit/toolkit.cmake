sk_test(toolkit_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/video_access_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_output_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_detect_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_timing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_editor_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_picture_test.cpp
  DEPS sk_toolkit)
