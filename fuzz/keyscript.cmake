# The key-script parser, from the command line and from a file.
sk_fuzz(keyscript SOURCES ${CMAKE_CURRENT_LIST_DIR}/keyscript_fuzz.cpp DEPS sk_headless)
