# Cross-compiling for Windows with MinGW-w64. The -posix compilers carry the
# thread support that std::thread and GoogleTest need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${CORVELLA_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVELLA_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVELLA_TRIPLE}-windres)

# Libraries we cross-build ourselves live in a cached prefix outside the tree.
if(DEFINED ENV{CORVELLA_DEPS_DIR})
  set(CORVELLA_DEPS_PREFIX $ENV{CORVELLA_DEPS_DIR}/${CORVELLA_TRIPLE})
else()
  set(CORVELLA_DEPS_PREFIX /var/cache/corvella/deps/${CORVELLA_TRIPLE})
endif()
set(CMAKE_FIND_ROOT_PATH ${CORVELLA_DEPS_PREFIX} /usr/${CORVELLA_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under 64-bit Wine. The 32-bit build cannot run on these machines
# at all; it is compiled and linked only.
if(CORVELLA_TRIPLE STREQUAL "x86_64-w64-mingw32")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
