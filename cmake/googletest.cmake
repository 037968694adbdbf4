# The native tree uses the host's GoogleTest; the Windows tree builds it from the source that
# Debian's googletest package installs, with the cross compiler.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  find_path(ORVALIS_GOOGLETEST_SOURCE CMakeLists.txt
            PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ORVALIS_GOOGLETEST_SOURCE)
    message(FATAL_ERROR "GoogleTest source not found: install googletest (scripts/setup.sh does)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Its own CMake defines the GTest::gtest and GTest::gtest_main names as well.
  add_subdirectory(${ORVALIS_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

# Discovery runs the test program; under Wine that needs the prefix the test command makes,
# so it happens when ctest runs, not when the program is built.
function(orvalis_add_tests target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ${ARGN})
endfunction()
