# The chart library's foundation: video set-up, the shared block, labels
# and legends, faces and traced lines, fonts and text.
sk_test(charts_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/setvideo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shapes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loadfont_test.cpp
  DEPS sk_charts)
