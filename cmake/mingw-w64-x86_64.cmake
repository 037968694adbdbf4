# Cross-compiles the Windows build with mingw-w64's POSIX-thread compilers: GoogleTest needs
# std::mutex, which the win32-thread variant lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVALIS_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER ${ORVALIS_MINGW_PREFIX}-gcc-posix)
find_program(CMAKE_CXX_COMPILER ${ORVALIS_MINGW_PREFIX}-g++-posix)
find_program(CMAKE_RC_COMPILER ${ORVALIS_MINGW_PREFIX}-windres)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
  message(FATAL_ERROR "mingw-w64 not found: install g++-mingw-w64-x86-64-posix and "
                      "binutils-mingw-w64-x86-64 (scripts/setup.sh does)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ORVALIS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests run under Wine, through a script that starts a program again when Wine lost it before
# it printed anything; the test command provides the prefix and a warm wineserver.
find_program(ORVALIS_WINE wine)
if(ORVALIS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh)
endif()
