# Folders that several people add to at once keep their additions in
# separate <name>.cmake files beside the folder's CMakeLists.txt; this
# includes them all, in name order.
macro(sk_include_parts)
  file(GLOB _sk_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _sk_parts)
  foreach(_sk_part ${_sk_parts})
    include(${_sk_part})
  endforeach()
endmacro()
