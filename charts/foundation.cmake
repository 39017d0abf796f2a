# The foundation of the chart library: video set-up, the shared chart
# block, titles, filled faces and traced lines, labels and legends, fonts
# and text.
target_sources(sk_charts PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/setvideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fillpoly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loadfont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawchar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawtext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boxtext.cpp)
