# The window frontend. Its window tests start their own Xvfb and skip when
# it is missing; SDL, X11 and Mesa leaks are suppressed by tests/lsan.supp
# under the sanitizers.
sk_test(window_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
  DEPS sk_window sk_graphics
  LOCK xserver)
