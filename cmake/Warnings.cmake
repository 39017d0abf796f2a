# Warnings for our own targets. Third-party headers come in as system
# includes, so these apply to our code only.
function(sk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align)
  # g++ 12 at -O2 reports out-of-bounds and overlapping copies inside
  # std::string and std::vector that cannot happen (known false positives
  # of its flow-based -Wrestrict, -Warray-bounds and -Wstringop-* checks).
  # Those checks are left to clang and to the sanitizers, which see real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local -Wno-restrict -Wno-array-bounds
      -Wno-stringop-overflow -Wno-stringop-overread)
  else()
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  endif()
  if(SK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of this project: sources, public include root at the repository
# top (so includes read "platform/pc/machine.hpp"; installed, the same
# paths under include/showkit), warnings on.
function(sk_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated> $<INSTALL_INTERFACE:include/showkit>)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  sk_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest. LOCK names a resource its
# tests must not share with other tests running at the same time (an X
# server, say).
function(sk_test name)
  cmake_parse_arguments(A "" "LOCK" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  sk_warnings(${name})
  if(A_LOCK)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 RESOURCE_LOCK ${A_LOCK})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()
