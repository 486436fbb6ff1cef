# Flags every target of the project shares. Numerics: no fused multiply-add and no fast-math, so
# that the exact thresholds of the geometric tests behave as written.
add_library(zx_options INTERFACE)
target_compile_options(zx_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math)
# GCC 12's straight-line vectoriser folds a pair of adjacent double -> float -> double
# conversions (a coordinate rounded to single precision, or stored into a float pool and read
# back) into the unrounded doubles, so that answers change with the optimisation level.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zx_options INTERFACE -fno-tree-slp-vectorize)
endif()
if(ZX_WARNINGS_AS_ERRORS)
  target_compile_options(zx_options INTERFACE -Werror)
endif()

# The fuzz build: every target instrumented for libFuzzer's coverage and the sanitizers; the
# fuzz targets themselves link libFuzzer's driver (fuzz/CMakeLists.txt).
if(ZX_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZX_SANITIZE)
  set(_zx_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_zx_san})
  add_link_options(-fsanitize=address,undefined)
endif()

# zx_add_gtest(<name> FOLDER <dir> [LIBS ...] [LABELS ...])
# One GoogleTest executable built from every .cpp of <dir>; each test runs as its own process.
function(zx_add_gtest name)
  cmake_parse_arguments(ARG "" "FOLDER" "LIBS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${ARG_FOLDER}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main zx_options)
  set(_props "")
  if(ARG_LABELS)
    set(_props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${_props})
endfunction()
