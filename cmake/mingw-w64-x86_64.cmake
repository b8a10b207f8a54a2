# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix threads, so std::thread and
# std::mutex work) and run the results under wine. Everything is linked statically: the
# .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRENNIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRENNIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRENNIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRENNIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRENNIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs each test program through wine.
find_program(BRENNIX_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRENNIX_WINE})

# GoogleTest is compiled for the target from Debian's sources.
set(BRENNIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
