# The menus and the message box, driven on the emulated PC through the
# headless frontend.
sk_test(menus_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/vertmenu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulldown_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lts2menu_test.cpp
  DEPS sk_menus sk_headless)
