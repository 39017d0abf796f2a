add_executable(console_demo ${CMAKE_CURRENT_LIST_DIR}/console_demo/main.cpp)
target_link_libraries(console_demo PRIVATE sk_launcher sk_console)
sk_warnings(console_demo)
