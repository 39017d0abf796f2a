# The run-time services that need no machine: number texts, pictures,
# numeric helpers, strings, arrays, data lists, memory images and files.
target_sources(sk_console PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/number_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/array.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_file.cpp)
