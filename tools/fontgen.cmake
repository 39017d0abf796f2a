# fontgen: builds the adapter's character generator table from the console
# fonts of Debian's console-data package (see platform/pc/charrom.cmake,
# which runs it).
find_package(ZLIB)
if(NOT ZLIB_FOUND)
  message(FATAL_ERROR "fontgen reads gzip-compressed console fonts and needs zlib: "
    "install the Debian package zlib1g-dev")
endif()
add_executable(sk_fontgen
  ${CMAKE_CURRENT_LIST_DIR}/fontgen/fontgen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fontgen/psf.cpp)
target_include_directories(sk_fontgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sk_fontgen PRIVATE ZLIB::ZLIB)
sk_warnings(sk_fontgen)
