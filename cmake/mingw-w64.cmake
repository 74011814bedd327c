# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix thread model, which C++ threads and Qt need).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DMARSHVEIL_WIN64_PREFIX=<deps> ...
#
# MARSHVEIL_WIN64_PREFIX is the folder the Windows builds of Qt, ICU,
# OpenSSL, SQLCipher and giflib are installed in (scripts/windows makes it).
# Programs built here run at build and test time through Wine
# (scripts/win64/wine-run).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MARSHVEIL_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MARSHVEIL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MARSHVEIL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MARSHVEIL_MINGW_TRIPLE}-windres)

# The dependency folder also reaches the test compilations CMake makes.
if(NOT MARSHVEIL_WIN64_PREFIX AND DEFINED ENV{MARSHVEIL_WIN64_PREFIX})
  set(MARSHVEIL_WIN64_PREFIX "$ENV{MARSHVEIL_WIN64_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARSHVEIL_WIN64_PREFIX)

# Libraries, headers and packages come from the Windows side only; programs
# (moc, rcc, pkg-config) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MARSHVEIL_MINGW_TRIPLE})
if(MARSHVEIL_WIN64_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${MARSHVEIL_WIN64_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${MARSHVEIL_WIN64_PREFIX})
  # pkg-config looks at the Windows libraries' .pc files and nothing else.
  set(ENV{PKG_CONFIG_LIBDIR} ${MARSHVEIL_WIN64_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs made by the build (the map and art generator, the data
# tool, the tests) run through Wine.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  get_filename_component(MARSHVEIL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/win64/wine-run
                         ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MARSHVEIL_WINE_RUN})
  if(MARSHVEIL_WIN64_PREFIX)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --deps ${MARSHVEIL_WIN64_PREFIX})
  endif()
endif()
