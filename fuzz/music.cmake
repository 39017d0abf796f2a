# The music macro parser: any string, from any settings it can leave behind.
sk_fuzz(music SOURCES ${CMAKE_CURRENT_LIST_DIR}/music_fuzz.cpp DEPS sk_graphics)
