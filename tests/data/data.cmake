# The data files (screens, fonts, routines.lst) and their generators.
sk_test(data_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/data_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generators_test.cpp
  DEPS sk_scrgen sk_gfngen sk_console sk_pc)
target_compile_definitions(data_tests PRIVATE
  SK_SCRGEN="$<TARGET_FILE:scrgen>"
  SK_GFNGEN="$<TARGET_FILE:gfngen>")
add_dependencies(data_tests scrgen gfngen)
