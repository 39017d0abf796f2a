# The number-picture formatter: any number text with any picture.
sk_fuzz(number_picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/number_picture_fuzz.cpp DEPS sk_toolkit)
