target_sources(sk_console PRIVATE ${CMAKE_CURRENT_LIST_DIR}/runtime.cpp)
