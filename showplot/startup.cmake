# Start-up, title screen, key prompts, quarter rectangles and the sequence.
target_sources(sk_showplot PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/intro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quarters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/showplot.cpp)
