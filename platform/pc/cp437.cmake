# The PC's character set and keyboard tables, shared by every frontend.
target_sources(sk_pc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keymap.cpp
)
